#include "history/rollout_line.h"

#include <algorithm>

#include "base/text.h"

namespace tarvel {
namespace {

/// Room for a timestamp, an ordinal and both types.
constexpr std::size_t kPeekSize = 192;

LineKind kind_of(std::string_view type, std::string_view payload_type) {
    if (type == "session_meta") return LineKind::session_meta;
    if (type == "turn_context") return LineKind::turn_context;
    if (type == "event_msg") return LineKind::event;
    if (type == "response_item" && payload_type == "message") return LineKind::message;
    if (type == "response_item" && payload_type == "error") return LineKind::error_item;
    return LineKind::other;
}

/// When `text` begins with `opening` and the rest of a string without escapes, takes both off and gives that string.
std::optional<std::string_view> take_string(std::string_view& text, std::string_view opening) {
    if (!text.starts_with(opening)) return std::nullopt;
    const std::size_t closing = text.find('"', opening.size());
    const std::string_view value = text.substr(opening.size(), closing - opening.size());
    if (closing == text.npos || value.contains('\\')) return std::nullopt;
    text.remove_prefix(closing + 1);
    return value;
}

/// The name in the text that opens an image, which names its file too when it has one.
std::optional<std::string_view> image_name(std::string_view text) {
    auto name = strip_prefix(text, "<image name=");
    if (!name || !name->ends_with('>')) return std::nullopt;
    name->remove_suffix(1);
    return name->substr(0, name->find(" path="));
}

}  // namespace

LineKind kind_of(const JsonView& line) {
    return kind_of(line["type"].text().value_or(""), line["payload"]["type"].text().value_or(""));
}

std::optional<LineKind> peek_kind(std::string_view text) {
    constexpr std::string_view kType = R"(,"type":")";
    std::string_view head = text.substr(0, kPeekSize);
    const std::size_t type_at = head.find(kType);
    // After a second brace, the member might be an inner object's.
    if (type_at == head.npos || head.find('{', 1) < type_at) return std::nullopt;
    head.remove_prefix(type_at);

    const auto type = take_string(head, kType);
    if (!type) return std::nullopt;
    const auto payload_type = take_string(head, R"(,"payload":{"type":")");
    if (!payload_type && type == "response_item") return std::nullopt;
    return kind_of(*type, payload_type.value_or(""));
}

std::string message_content_text(const JsonView& payload, std::string_view separator) {
    const JsonView content = payload["content"];
    if (const auto plain = content.text()) return std::string(*plain);
    std::vector<std::string_view> texts;
    for (const JsonView& item : content.elements()) {
        if (const auto text = item["text"].text()) texts.push_back(*text);
    }
    return join(texts, separator);
}

PromptContent prompt_content(const JsonView& payload) {
    const JsonView content = payload["content"];
    if (const auto plain = content.text()) return {.text = std::string(*plain), .attachments = {}};
    const std::vector<JsonView> items = content.elements();
    PromptContent prompt;
    for (auto item = items.begin(); item != items.end(); ++item) {
        const auto text = (*item)["text"].text();
        const auto name = image_name(text.value_or(""));
        // Without its closing text, what looks like an opening is the person's own.
        const auto closes = [](const JsonView& next) { return next["text"] == "</image>"; };
        const auto closing = name ? std::find_if(item + 1, items.end(), closes) : items.end();
        if (closing != items.end()) {
            prompt.attachments.emplace_back(*name);
            item = closing;
        } else if (text) {
            prompt.text += *text;
        }
    }
    return prompt;
}

bool is_prompt(const JsonView& payload) {
    if (payload["role"] != "user") return false;
    auto kinds = payload["internal_chat_message_metadata_passthrough"]["content_item_kinds"].elements();
    std::erase_if(kinds, [](const JsonView& kind) { return !kind.text(); });
    return kinds.empty() || std::ranges::any_of(kinds, [](const JsonView& kind) { return kind == "user.text"; });
}

}  // namespace tarvel
