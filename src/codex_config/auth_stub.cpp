#include "codex_config/auth_stub.h"

#include "base/json_read.h"
#include "base/settings.h"
#include "codex_config/codex_files.h"
#include "platform/json_file.h"
#include "platform/replace_file.h"

namespace tarvel {

Result<void> write_auth_stub() {
    const Path path = TRY(require_home(auth_json_path()));
    TRY(create_folders(path.parent_path()));
    const Json stub{{"OPENAI_API_KEY", settings::kPlaceholderKey}, {"last_refresh", nullptr}, {"tokens", nullptr}};
    // Codex puts real tokens into this same file at the next sign-in.
    return replace_file(path, pretty_json_text(stub), Readers::owner_only);
}

bool is_auth_stub(const Json& auth) {
    return text_member(auth, "OPENAI_API_KEY") == settings::kPlaceholderKey && auth.contains("tokens") &&
           member_or_null(auth, "tokens").is_null();
}

Result<bool> remove_auth_stub() {
    const auto path = auth_json_path();
    if (!path || !is_auth_stub(read_json_file_or_null(*path))) return false;
    return remove_path(*path);
}

}  // namespace tarvel
