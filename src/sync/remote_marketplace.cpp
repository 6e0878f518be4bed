#include "sync/remote_marketplace.h"

#include "activity/activity_log.h"
#include "plugins/add_marketplace.h"
#include "plugins/curated_catalog.h"
#include "plugins/curated_source.h"
#include "plugins/names.h"
#include "plugins/readback.h"
#include "sync/sync_session.h"

namespace tarvel {
namespace {

Result<std::string> register_remote_curated_marketplace(const SyncSession& session, std::string_view document) {
    const WritePermit permit = TRY(permit_writing(session));
    const CuratedSnapshot snapshot = TRY(write_curated_snapshot(document));
    const Path agent = TRY(require_codex_cli());
    TRY(register_curated_folder(agent, snapshot.dir));

    set_curated_marketplace_source(snapshot.dir);
    verify_curated_plugins(snapshot);
    record_activity("skill.download", "注册 tarvel-curated 私有源", "ok", {{"source", kCuratedMarketplace}});
    return fmt::format("已注册 tarvel-curated（私有 API 源）→ {}", path_text(snapshot.dir));
}

}  // namespace

Result<std::string> register_tarvel_marketplace_remote(std::string_view admin_base) {
    SyncSession session = TRY(load_sync_session(take_sync_intent()));
    const std::string document = TRY(fetch_curated_marketplace(admin_base, session.tokens));
    return register_remote_curated_marketplace(session, document);
}

}  // namespace tarvel
