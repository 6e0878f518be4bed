#pragma once

#include <cstdint>
#include <string_view>

#include "base/json_fwd.h"

// What the program sends the page unasked. Sending works from any thread, never fails, and keeps its order.

namespace tarvel::host {

/// Reaches the page if it has subscribed to `name`.
void emit_event(std::string_view name, const Json& payload);

/// Streams a result of the call that named `channel`.
void send_on_channel(std::uint64_t channel, const Json& message);

// Subscriptions, on the main thread. Only our own page can make one, so no event reaches another.

std::uint64_t subscribe(std::string_view name);
void unsubscribe(std::uint64_t subscription);
void forget_subscriptions();

/// For a test program, which has no page to subscribe.
void deliver_events_without_subscription();

}  // namespace tarvel::host
