#include "headless/desktop.h"

#include <cstdio>
#include <utility>

#include "base/json.h"
#include "platform/dialogs.h"
#include "platform/opener.h"

namespace tarvel {
namespace {

void print_line(std::string_view text) {
    const std::string line = std::string(text) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

using headless::desktop;

headless::Desktop& headless::desktop() {
    static Desktop the_desktop;
    return the_desktop;
}

void headless::print(const Json& message) {
    print_line(json_text(message));
}

std::string_view application_origin() {
    return "http://tarvel.localhost";
}

Result<void> create_window(const WindowOptions& options, WindowHandlers handlers) {
    desktop().window = options;
    desktop().page = std::move(handlers);
    return {};
}

void show_window() {
    headless::print({{"window", "show"}});
}

void hide_window() {
    headless::print({{"window", "hide"}});
}

void post_to_page(std::string_view json) {
    print_line(json);
}

void run_in_page(std::string_view script) {
    headless::print({{"script", script}});
}

Result<void> create_tray(Tray tray) {
    desktop().tray = std::move(tray);
    return {};
}

void set_tray_item_text(std::string_view id, std::string_view text) {
    for (TrayItem& item : desktop().tray.menu) {
        if (item.id == id) item.text = text;
    }
}

void remove_tray() {
    desktop().tray.menu.clear();
}

std::optional<Path> ask_save_path(const SaveDialog&) {
    return std::exchange(desktop().next_save_path, std::nullopt);
}

void show_start_failure(std::string_view) {}

Result<void> open_with_system(std::string_view url) {
    headless::print({{"opened", url}});
    return {};
}

/// Tests run many copies side by side, so each is the first.
Result<Instance> claim_single_instance(std::string_view, SecondLaunchHandler on_second_launch) {
    desktop().on_second_launch = std::move(on_second_launch);
    return Instance::first;
}

void release_single_instance() {
    desktop().on_second_launch = nullptr;
}

}  // namespace tarvel
