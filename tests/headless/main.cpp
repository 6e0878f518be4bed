// The whole application with JSON lines in place of its window. It is never shipped. See ARCHITECTURE.md.

#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/run.h"
#include "base/encoding.h"
#include "base/worker.h"
#include "headless/desktop.h"
#include "host/application.h"
#include "host/command.h"
#include "host/events.h"
#include "host/router.h"
#include "platform/event_loop.h"

namespace tarvel::headless {
namespace {

std::string init_script() {
    return desktop().window.init_script;
}

Result<Json> asset(std::string_view path) {
    const Asset found = TRY(desktop().page.asset(path));
    return Json{{"mime", found.media_type}, {"base64", to_base64(found.bytes)}};
}

void page_load(std::string_view stage) {
    desktop().page.page_load(stage == "started" ? PageLoad::started : PageLoad::finished);
}

void tray_click(std::string_view id) {
    desktop().tray.item_chosen(id);
}

Json tray_menu() {
    Json items = Json::array();
    for (const TrayItem& item : desktop().tray.menu) items.push_back({{"id", item.id}, {"text", item.text}});
    return items;
}

void second_instance(const std::vector<std::string>& arguments) {
    desktop().on_second_launch(arguments);
}

void close_window() {
    desktop().page.close_requested();
}

void save_dialog_answer(const std::optional<std::string>& path) {
    desktop().next_save_path = path;
}

/// Tests sign with a key of the moment, which no build can know.
void updater_key(std::string_view key) {
    const_cast<host::Context&>(host::context()).updater.public_key = key;
}

/// Each command of the program with its argument keys and the event that answers it, for the check that the page's
/// table of them agrees.
Json command_table() {
    Json table = Json::array();
    for (const host::Command& command : all_commands()) {
        table.push_back({{"name", command.name}, {"keys", command.keys}, {"event", command.event}});
    }
    return table;
}

/// The calls that stand for the user and the web view.
const host::Router& controls() {
    using host::command;
    static const host::Router router({
        command<init_script>("headless|init_script"),
        command<asset>("headless|asset", "path"),
        command<page_load>("headless|page_load", "stage"),
        command<tray_click>("headless|tray_click", "id"),
        command<tray_menu>("headless|tray_menu"),
        command<second_instance>("headless|second_instance", "args"),
        command<close_window>("headless|close_window"),
        command<save_dialog_answer>("headless|save_dialog_answer", "path"),
        command<updater_key>("headless|updater_key", "key"),
        command<command_table>("headless|command_table"),
    });
    return router;
}

void handle_line(const std::string& line) {
    const Json message = parse_json(line).value_or(nullptr);
    if (text_member(message, "cmd").value_or("").starts_with("headless|")) {
        controls().receive(host::Sender::own_page, line, post_to_page);
    } else {
        desktop().page.message(text_member(message, "origin").value_or(std::string(application_origin())), line);
    }
}

void read_input() {
    for (std::string line; std::getline(std::cin, line);) {
        post_to_main_thread([line = std::move(line)] { handle_line(line); });
    }
    post_to_main_thread([] { host::request_exit(0); });
}

}  // namespace
}  // namespace tarvel::headless

int main() {
    using namespace tarvel;
    std::ios::sync_with_stdio(false);
    host::deliver_events_without_subscription();
    // Posted twice, so that it comes after the setup, which `run` posts.
    post_to_main_thread([] { post_to_main_thread([] { start_worker("input", headless::read_input); }); });
    run();
}
