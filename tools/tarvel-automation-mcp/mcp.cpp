#include "mcp.h"

#include <array>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "actions.h"
#include "base/json_read.h"
#include "base/text.h"
#include "embedded/tool_definitions.h"
#include "platform/interrupt.h"

namespace tarvel::automation {
namespace {

/// The newest first.
constexpr auto kProtocolVersions =
    std::to_array<std::string_view>({"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"});

enum class ErrorCode { parse = -32700, invalid_request = -32600, unknown_method = -32601, invalid_params = -32602 };

struct RpcError {
    ErrorCode code;
    std::string message;
};

using Outcome = std::expected<Json, RpcError>;

Outcome refuse(ErrorCode code, std::string message) {
    return std::unexpected(RpcError{code, std::move(message)});
}

struct Tool {
    std::string_view name;
    const Action& action;
    std::string_view incomplete_text;
};

constexpr auto kTools = std::to_array<Tool>({
    {"create_automation", kCreate, "name, prompt and rrule are required"},
    {"update_automation", kUpdate, "id is required"},
    {"delete_automation", kDelete, "id is required"},
    {"list_automations", kList, ""},
});

/// An argument of the wrong type counts as not given.
Input inputFromRequest(const Json& arguments) {
    const auto text = [&](std::string_view key) { return text_member(arguments, key).value_or(""); };
    Input in{.ID = text("id"),
             .Name = text("name"),
             .Prompt = text("prompt"),
             .RRule = text("rrule"),
             .Model = text("model"),
             .ReasoningEffort = text("reasoning_effort"),
             .TargetType = text("target_type"),
             .ProjectID = text("project_id")};
    if (const Json& cwds = member_or_null(arguments, "cwds"); cwds.is_array()) {
        for (const Json& cwd : cwds) {
            if (cwd.is_string()) in.Cwds.push_back(cwd.get<std::string>());
        }
    }
    return in;
}

Json initialize(const Json& params) {
    const std::string asked = text_member(params, "protocolVersion").value_or("");
    return {{"protocolVersion", is_one_of(asked, kProtocolVersions) ? asked : kProtocolVersions.front()},
            {"capabilities", {{"tools", {{"listChanged", true}}}}},
            {"serverInfo", {{"name", "tarvel-automation"}, {"version", "0.2.0"}}}};
}

Json list_tools() {
    Json tools = Json::parse(kToolDefinitions);
    for (Json& tool : tools) {
        tool["annotations"] = {
            {"readOnlyHint", false}, {"destructiveHint", true}, {"idempotentHint", false}, {"openWorldHint", true}};
    }
    return {{"tools", tools}};
}

/// A tool's own failure is a result, for the agent to read.
Outcome call_tool(const Json& params) {
    const std::string name = text_member(params, "name").value_or("");
    const auto* const tool = std::ranges::find(kTools, name, &Tool::name);
    if (tool == kTools.end()) return refuse(ErrorCode::invalid_params, fmt::format("tool '{}' not found", name));

    const Input in = inputFromRequest(member_or_null(params, "arguments"));
    const auto report = tool->action.is_complete(in) ? tool->action.run(in) : fail(tool->incomplete_text);
    Json result{{"content", Json::array({{{"type", "text"}, {"text", report ? *report : report.error()}}})}};
    if (!report) result["isError"] = true;
    return result;
}

Outcome answer_request(const Json& request) {
    const auto method = text_member(request, "method");
    const Json& params = member_or_null(request, "params");
    if (!method || text_member(request, "jsonrpc") != "2.0")
        return refuse(ErrorCode::invalid_request, "Invalid request");
    if (method == "initialize") return initialize(params);
    if (method == "ping") return Json::object();
    if (method == "tools/list") return list_tools();
    if (method == "tools/call") return call_tool(params);
    return refuse(ErrorCode::unknown_method, fmt::format("Method {} not found", *method));
}

std::string response_text(const Json& id, const Outcome& outcome) {
    Json response{{"jsonrpc", "2.0"}, {"id", id}};
    if (outcome) {
        response["result"] = *outcome;
    } else {
        response["error"] = {{"code", outcome.error().code}, {"message", outcome.error().message}};
    }
    return json_text(response);
}

int serving_failed(std::string_view cause) {
    std::cerr << "tarvel-automation mcp: " << cause << '\n';
    return 1;
}

/// Held from the start of a call to the end of its answer, so that an interrupt cuts neither short.
std::mutex call_lock;

}  // namespace

std::optional<std::string> answer_mcp_line(std::string_view line) {
    if (is_blank(line)) return std::nullopt;
    const auto message = parse_json(line);
    if (!message) return response_text(nullptr, refuse(ErrorCode::parse, message.error()));
    const bool is_notification = message->contains("method") && !message->contains("id");
    const bool is_response = message->contains("result") || message->contains("error");
    if (is_notification || is_response) return std::nullopt;
    return response_text(member_or_null(*message, "id"), answer_request(*message));
}

int runMCP() {
    on_interrupt([] {
        const std::scoped_lock guard(call_lock);
        std::_Exit(serving_failed("context canceled"));
    });
    // A last line without its line feed may have been cut short, and is dropped.
    for (std::string line; std::getline(std::cin, line).good();) {
        const std::scoped_lock guard(call_lock);
        if (const auto answer = answer_mcp_line(line)) std::cout << *answer << '\n' << std::flush;
        if (!std::cout) return serving_failed("cannot write to standard output");
    }
    return std::cin.bad() ? serving_failed("cannot read standard input") : 0;
}

}  // namespace tarvel::automation
