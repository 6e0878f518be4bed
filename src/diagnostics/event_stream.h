#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct ServerSentEvent {
    std::string name;  ///< Empty when the server gave none.
    std::string data;
};

/// Takes server-sent events out of a body that arrives in pieces of any size.
class EventStream {
public:
    /// The events that `bytes` complete.
    std::vector<ServerSentEvent> feed(std::string_view bytes);

    /// At the end of the body: what was sent of a last event, which need not be followed by an empty line.
    ServerSentEvent finish();

private:
    void add_field(std::string_view line);

    std::string unfinished_line_;
    ServerSentEvent event_;
};

}  // namespace tarvel
