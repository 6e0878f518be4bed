#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include "host/command.h"

namespace tarvel::host {

enum class Sender { own_page, foreign_page };

/// Takes the page's messages, `{"id", "cmd", "args"}`, to their commands.
class Router {
public:
    using Send = std::function<void(std::string_view json)>;

    explicit Router(const Commands& commands);

    /// Answers every message through `send`, once: a malformed, refused or failing one with a rejection.
    /// A command that answers from a worker calls `send` on that thread.
    void receive(Sender sender, std::string_view message, const Send& send) const;

private:
    void dispatch(Sender sender, const Json& call, const Respond& respond) const;

    std::unordered_map<std::string_view, Command> commands_;
};

}  // namespace tarvel::host
