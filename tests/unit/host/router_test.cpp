#include "host/router.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel::host {
namespace {

/// What the page received, in order.
struct Page {
    std::mutex mutex;
    std::vector<std::string> messages;

    Router::Send send() {
        return [this](std::string_view json) {
            const std::scoped_lock lock(mutex);
            messages.emplace_back(json);
        };
    }
};

TEST(Router, SettlesEachCallOnce) {
    const Router router({
        {"answers", [](const Json&, const Respond& respond) { respond(Json("done")); }},
        {"throws", [](const Json&, const Respond&) { throw std::runtime_error("broken"); }},
        {"answers_then_throws",
         [](const Json&, const Respond& respond) {
             respond(Json("done"));
             throw std::runtime_error("broken");
         }},
        {"answers_twice",
         [](const Json&, const Respond& respond) {
             respond(Json("done"));
             respond(std::unexpected(Json("again")));
         }},
    });
    const std::string done = R"({"id":1,"ok":true,"value":"done"})";
    const std::string thrown = R"({"id":1,"ok":false,"error":"throws failed unexpectedly: broken"})";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"answers", done}, {"throws", thrown}, {"answers_then_throws", done}, {"answers_twice", done}};

    for (const auto& [command, answer] : cases) {
        Page page;
        router.receive(Sender::own_page, R"({"id":1,"cmd":")" + command + R"(","args":{}})", page.send());
        EXPECT_EQ(page.messages, std::vector<std::string>{answer}) << command;
    }
}

}  // namespace
}  // namespace tarvel::host
