#include "plugins/curated_source.h"

#include <mutex>

#include "host/resource_folder.h"
#include "platform/files.h"
#include "plugins/add_marketplace.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

struct {
    std::mutex mutex;
    std::optional<Path> folder;
} CURATED_MARKETPLACE_SLOT;

std::optional<Path> curated_marketplace_dir() {
    const auto resources = host::resource_folder();
    if (!resources) return std::nullopt;
    const Path shipped = *resources / "marketplace" / kCuratedMarketplace;
    if (!path_exists(shipped)) return std::nullopt;
    return shipped;
}

}  // namespace

std::optional<Path> curated_marketplace_source() {
    const std::scoped_lock lock(CURATED_MARKETPLACE_SLOT.mutex);
    return CURATED_MARKETPLACE_SLOT.folder;
}

void set_curated_marketplace_source(const Path& folder) {
    const std::scoped_lock lock(CURATED_MARKETPLACE_SLOT.mutex);
    CURATED_MARKETPLACE_SLOT.folder = folder;
}

void remember_curated_marketplace_dir() {
    if (const auto shipped = curated_marketplace_dir()) set_curated_marketplace_source(*shipped);
}

Result<std::string> register_tarvel_marketplace() {
    const Path agent = TRY(require_codex_cli());
    const auto shipped = curated_marketplace_dir().transform(path_text);
    if (!shipped) return fail("未找到 tarvel-curated manifest（资源缺失）");
    TRY(add_marketplace(agent, *shipped));
    return fmt::format("已注册 tarvel-curated（来源 {}）", *shipped);
}

}  // namespace tarvel
