#include "app/long_commands.h"

#include "base/worker.h"
#include "host/events.h"

namespace tarvel {
namespace {

using Job = std::function<void()>;

/// Runs the job that `plan` makes of a call's arguments on a worker of its own, and answers the call with null at
/// once. `plan` reads the arguments on the main thread, so that a call with wrong ones is rejected and starts nothing.
decltype(host::Command::run) run_on_worker(std::string_view name, std::function<Result<Job>(const Json&)> plan) {
    return [name, plan = std::move(plan)](const Json& args, const host::Respond& respond) {
        auto job = plan(args);
        if (!job) return respond(fail(job.error()));
        start_worker(std::string(name), *std::move(job));
        respond(Json());
    };
}

}  // namespace

Json command_result_event(std::string_view req_id, const host::Answer& outcome, ReplyShape shape) {
    Json event = Json::object();
    if (outcome || shape == ReplyShape::full) event["data"] = outcome ? *outcome : Json();
    if (!outcome || shape == ReplyShape::full) event["error"] = outcome ? Json() : outcome.error();
    event["ok"] = outcome.has_value();
    event["req_id"] = req_id;
    return event;
}

// The analyzer loses track of the heap block of the std::function that these move into the command they return, and
// calls it leaked; the command owns and frees it like any other.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
host::Command detail::reply_command(std::string_view name, std::string_view event, ReplyShape shape, Keys keys,
                                    ReadWork read_work) {
    const auto plan = [=, read_work = std::move(read_work)](const Json& args) -> Result<Job> {
        const Work work = TRY(read_work(args));
        const auto req_id = TRY(host::read_argument<std::string>(name, args, "reqId"));
        return [=] { host::emit_event(event, command_result_event(req_id, work(), shape)); };
    };
    return {name, run_on_worker(name, plan), std::move(keys), event};
}

host::Command detail::status_command(std::string_view name, std::string_view event, Keys keys, ReadWork read_work) {
    const auto plan = [event, read_work = std::move(read_work)](const Json& args) -> Result<Job> {
        const Work work = TRY(read_work(args));
        return [=] { host::emit_event(event, work().value()); };
    };
    return {name, run_on_worker(name, plan), std::move(keys), event};
}

host::Command detail::silent_command(std::string_view name, Keys keys, ReadWork read_work) {
    return {name, run_on_worker(name, std::move(read_work)), std::move(keys)};
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

}  // namespace tarvel
