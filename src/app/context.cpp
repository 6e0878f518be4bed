#include "app/context.h"

#include "app/embedded_assets.h"
#include "base/diagnostic.h"
#include "base/settings.h"
#include "base/worker.h"
#include "host/application.h"
#include "platform/large_stack.h"

namespace tarvel {
namespace {

constexpr std::size_t kContextStackBytes = std::size_t{8} << 20;

host::Context make_context(host::AssetTable assets) {
    host::Context context{
        .name = "tarvel",
        .version = std::string(settings::kVersion),
        .identifier = std::string(settings::kIdentifier),
        .url_schemes = {"tarvel"},
        .updater = {.manifest_url = fmt::format("{}/tarvel/latest.json", settings::kDownloadUrl),
                    .public_key = std::string(settings::kUpdaterPublicKey)},
        .assets = assets,
        .icon_png = host::read_asset(assets, "/brand/favicon-32x32.png").value_or(Asset{}).bytes,
    };
    if (!settings::kDevelopmentServer.empty()) context.development_server = settings::kDevelopmentServer;
    return context;
}

}  // namespace

host::Context build_context_or_exit() {
    std::optional<host::Context> context;
    const auto ran = run_with_stack(kContextStackBytes, guarded("creating the application context",
                                                                [&] { context = make_context(embedded_assets()); }));
    if (!ran) diagnostic("unable to create thread with 8MiB stack: {}", ran.error());
    if (!context) host::end_process(host::kStartFailure);
    return *std::move(context);
}

}  // namespace tarvel
