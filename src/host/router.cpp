/*
 * Takes a message from its text to a command, and the outcome back to one JSON answer. `receive`
 * parses the message and prepares the answer's way back; `dispatch` checks the sender and the
 * grant, then finds and runs the command. A failure at any of these steps becomes a rejection.
 */
#include "host/router.h"

#include <atomic>
#include <memory>

#include "base/text.h"
#include "base/worker.h"
#include "host/access.h"

namespace tarvel::host {
namespace {

constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;

Result<Json> parse_message(std::string_view message) {
    // Comes before the parsing, so that an oversized message costs none. Exactly 64 << 20 =
    // 67,108,864 bytes still pass.
    if (message.size() > kMaxMessageBytes) return fail("larger than {} bytes", kMaxMessageBytes);
    return parse_json(message);
}

/// The bridge writes the id first, so even the caller of a message that cannot be read gets its rejection.
Json leading_id(std::string_view message) {
    // `{"id":7,"cmd":"x"}` leaves `7,"cmd":"x"}`, which the next line cuts at the comma to "7".
    const std::string_view rest = strip_prefix(message, R"({"id":)").value_or("");
    return parse_integer<std::uint64_t>(rest.substr(0, rest.find(',')));
}

Respond responder(Json id, Router::Send send) {
    // Owns the id and `send`, because a command may answer after `receive` has returned.
    return [id = std::move(id), send = std::move(send)](const Answer& answer) {
        send(json_text(answer ? Json{{"id", id}, {"ok", true}, {"value", *answer}}
                              : Json{{"id", id}, {"ok", false}, {"error", answer.error()}}));
    };
}

/// Sends the first answer only. A command that throws after it has answered must not settle its call again.
Respond settling_once(Respond respond) {
    // The flag is shared because copying a `std::function` copies its closure: all copies must see
    // one flag. The atomic exchange lets one thread win when two answer together.
    return [settled = std::make_shared<std::atomic<bool>>(false), respond = std::move(respond)](const Answer& answer) {
        if (!settled->exchange(true)) respond(answer);
    };
}

}  // namespace

Router::Router(const Commands& commands) {
    // Of two commands with the same name, `emplace` keeps the first.
    for (const Command& command : commands) commands_.emplace(command.name, command);
}

void Router::receive(Sender sender, std::string_view message, const Send& send) const {
    const auto call = parse_message(message);
    if (!call) return responder(leading_id(message), send)(fail("unreadable message: {}", call.error()));
    dispatch(sender, *call, settling_once(responder(member_or_null(*call, "id"), send)));
}

void Router::dispatch(Sender sender, const Json& call, const Respond& respond) const {
    const auto name = read_member<std::string>(call, "cmd");
    if (!name) return respond(fail("unreadable message: {}", name.error()));
    // Precedes the look-up, so a name that is not granted gets the same answer whether or not such
    // a command exists.
    if (sender != Sender::own_page || !is_granted(*name)) return respond(fail("Command {} not allowed by ACL", *name));

    const auto found = commands_.find(*name);
    if (found == commands_.end()) return respond(fail("Command {} not found", *name));

    static const Json no_args = Json::object();
    const Json& args = member_or_null(call, "args");
    // A message without "args" runs its command with an empty object, so commands need not deal
    // with null.
    const auto ran = run_guarded(*name, [&] { found->second.run(args.is_null() ? no_args : args, respond); });
    // Goes through the same `respond`, so it is dropped if the command had already answered.
    if (!ran) respond(fail(ran.error()));
}

}  // namespace tarvel::host
