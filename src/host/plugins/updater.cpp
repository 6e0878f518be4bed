#include <map>
#include <mutex>
#include <stop_token>

#include "base/text.h"
#include "host/application.h"
#include "host/background_command.h"
#include "host/events.h"
#include "host/plugin.h"
#include "host/update/leftovers.h"
#include "host/update/release.h"
#include "net/http_client.h"
#include "platform/environment.h"
#include "platform/event_loop.h"
#include "platform/process.h"
#include "platform/replace_file.h"

namespace tarvel::host {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kPackageLimit = std::size_t{1} << 30;
/// The network's own pieces are so small that the page would do nothing but redraw.
constexpr std::size_t kProgressStep = std::size_t{256} << 10;
/// The installer starts the old version again with this and the new version's number when another program held
/// files that it had to replace.
constexpr std::string_view kFilesInUseArgument = "--update-files-in-use=";

/// A server or a proxy that trickles would hold the check, or the download with the page's button, for ever: the stall
/// limit never trips on a byte every half minute. 64 kbit/s is slower than any line that the program is used on, and
/// still lets our installer of some 22 MB take three quarters of an hour; the grace is for a slow start.
constexpr net::Pace kSlowestPace{.grace = 15s, .bytes_per_second = std::uint64_t{8} << 10};

/// A release that a check has found, and what cancels its download.
struct HeldRelease {
    Release release;
    std::stop_source cancel;
};

/// The releases that checks have found. The page knows one only by its number, so it cannot change what is installed.
/// Letting one go cancels its download: that is how the page cancels one.
class HeldReleases {
public:
    std::uint64_t hold(const Release& release) {
        const std::scoped_lock guard(lock_);
        releases_.emplace(++last_id_, HeldRelease{.release = release});
        return last_id_;
    }

    Result<HeldRelease> find(std::uint64_t id) {
        const std::scoped_lock guard(lock_);
        if (!releases_.contains(id)) return fail("the resource id {} is invalid", id);
        return releases_.at(id);
    }

    void drop(std::uint64_t id) {
        const std::scoped_lock guard(lock_);
        const auto held = releases_.find(id);
        if (held == releases_.end()) return;
        held->second.cancel.request_stop();
        releases_.erase(held);
    }

private:
    std::mutex lock_;
    std::map<std::uint64_t, HeldRelease> releases_;
    std::uint64_t last_id_ = 0;
} held;

net::Request request_for(std::string url) {
    auto proxy = net::default_proxy(url);
    return {.url = std::move(url), .timeouts = {.stall = 60s, .slowest = kSlowestPace}, .proxy = std::move(proxy)};
}

Result<Json> check() {
    const std::string manifest = TRY(net::download(request_for(context().updater.manifest_url), net::kBodyLimit));
    const auto release = TRY(newer_release(manifest, context().version));
    if (!release) return Json();
    return Json{{"rid", held.hold(*release)},
                {"version", release->version},
                {"currentVersion", context().version},
                {"notes", release->notes},
                {"date", release->date}};
}

/// The package goes to its file as it comes, so that its size costs no memory. The file becomes the installer only
/// once the package has been verified; until then it is a temporary one, which goes when the download fails.
Result<StagedFile> download_package(const Release& release, std::uint64_t channel, std::stop_token cancel) {
    net::Request request = request_for(release.package_url);
    request.stop = std::move(cancel);
    bool started = false;
    std::size_t unreported = 0;
    const auto report = [&] {
        send_on_channel(channel, {{"kind", "progress"}, {"chunkLength", std::exchange(unreported, 0)}});
    };
    const auto take_into = [&](NewFile& file) {
        return [&](std::string_view piece, std::optional<std::uint64_t> total) -> Result<void> {
            if (!std::exchange(started, true)) {
                send_on_channel(channel, {{"kind", "started"}, {"contentLength", total}});
            }
            TRY(file.write(piece));
            unreported += piece.size();
            if (unreported >= kProgressStep) report();
            return {};
        };
    };
    const Path installer = TRY(installer_path());
    auto package = StagedFile::receive(installer, Readers::owner_only, [&](NewFile& file) {
        return net::download_in_pieces(std::move(request), kPackageLimit, take_into(file));
    });
    if (unreported > 0) report();
    return package;
}

/// The installer shows its progress, asks nothing, and starts the new version, or this one again when it cannot
/// replace it. All that is left for us is to go. The next copy to start removes the installer.
Result<void> hand_over_to_installer(StagedFile& package) {
    // The user may have asked twice.
    static std::mutex lock;
    static bool handed_over = false;
    const std::scoped_lock guard(lock);
    if (handed_over) return {};

    const Path installer = TRY(installer_path());
    TRY(package.commit());
    TRY(start_detached({.program = installer, .args = {"/P", "/R"}, .working_folder = installer.parent_path()}));
    handed_over = true;
    post_to_main_thread([] { request_exit(0); });
    return {};
}

Result<void> download_and_install(std::uint64_t id, std::uint64_t channel) {
    const auto [release, cancel] = TRY(held.find(id));
    StagedFile package = TRY(download_package(release, channel, cancel.get_token()));
    TRY(check_package(release, package.temporary_path(), context().updater.public_key));
    // The page may have cancelled while the package was being verified.
    if (cancel.stop_requested()) return fail("cancelled");
    send_on_channel(channel, {{"kind", "finished"}});
    return hand_over_to_installer(package);
}

/// Only a version number of the argument reaches the page, which says the rest in its own words.
std::optional<std::string> update_not_installed() {
    for (const std::string& argument : program_arguments()) {
        const auto version = strip_prefix(argument, kFilesInUseArgument);
        if (version && is_release_version(*version)) return std::string(*version);
    }
    return std::nullopt;
}

void close_resource(std::uint64_t id) {
    held.drop(id);
}

}  // namespace

Plugin updater_plugin() {
    return {.commands = {
                background_command<check>("plugin:updater|check"),
                background_command<download_and_install>("plugin:updater|download_and_install", "rid", "channel"),
                command<update_not_installed>("plugin:updater|not_installed"),
                command<close_resource>("plugin:resources|close", "rid"),
            }};
}

}  // namespace tarvel::host
