/*
 * Turns events and channel messages into JSON on the calling thread, then posts the text to the
 * page from the main thread. Events are first held against the subscriptions; channel messages are
 * not.
 */
#include "host/events.h"

#include <algorithm>
#include <map>
#include <ranges>

#include "base/json.h"
#include "base/text.h"
#include "platform/event_loop.h"
#include "platform/window.h"

namespace tarvel::host {
namespace {

std::map<std::uint64_t, std::string> subscriptions;
std::uint64_t last_subscription = 0;
bool subscription_needed = true;

}  // namespace

void emit_event(std::string_view name, const Json& payload) {
    post_to_main_thread([name = std::string(name), text = json_text({{"event", name}, {"payload", payload}})] {
        // Tested when the posted task runs, not at the call, so the table is read on the main
        // thread and needs no lock.
        if (!subscription_needed || is_one_of(name, std::views::values(subscriptions))) post_to_page(text);
    });
}

void send_on_channel(std::uint64_t channel, const Json& message) {
    post_to_main_thread([text = json_text({{"channel", channel}, {"message", message}})] { post_to_page(text); });
}

std::uint64_t subscribe(std::string_view name) {
    // Numbers are not used again, even after `forget_subscriptions`, so a late `unsubscribe`
    // cannot hit a newer entry.
    subscriptions.emplace(++last_subscription, name);
    return last_subscription;
}

void unsubscribe(std::uint64_t subscription) {
    subscriptions.erase(subscription);
}

void forget_subscriptions() {
    subscriptions.clear();
}

void deliver_events_without_subscription() {
    subscription_needed = false;
}

}  // namespace tarvel::host
