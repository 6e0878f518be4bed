#include "diagnostics/event_stream.h"

#include <utility>

#include "base/text.h"

namespace tarvel {

std::vector<ServerSentEvent> EventStream::feed(std::string_view bytes) {
    const std::string text = std::exchange(unfinished_line_, {}).append(bytes);
    std::vector<std::string_view> lines = split(text, '\n');
    unfinished_line_ = lines.back();
    lines.pop_back();

    std::vector<ServerSentEvent> events;
    for (std::string_view line : lines) {
        while (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) events.push_back(std::exchange(event_, {}));
        add_field(line);
    }
    return events;
}

ServerSentEvent EventStream::finish() {
    add_field(std::exchange(unfinished_line_, {}));
    return std::exchange(event_, {});
}

void EventStream::add_field(std::string_view line) {
    if (const auto name = strip_prefix(line, "event:")) event_.name = trim(*name);
    if (const auto data = strip_prefix(line, "data:")) {
        if (!event_.data.empty()) event_.data += '\n';
        event_.data += trim_start(*data);
    }
}

}  // namespace tarvel
