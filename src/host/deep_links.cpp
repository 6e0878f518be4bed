/*
 * Picks out of a command line the arguments whose scheme is among the context's `url_schemes` and
 * sends them to the page as one event. The same schemes are registered with the system.
 */
#include "host/deep_links.h"

#include "base/text.h"
#include "host/application.h"
#include "host/events.h"
#include "platform/registrations.h"

namespace tarvel::host {

void register_url_schemes() {
    for (const std::string& scheme : context().url_schemes) std::ignore = register_url_scheme(scheme);
}

void announce_deep_links(const std::vector<std::string>& arguments) {
    if (const auto links = deep_links_in(arguments); !links.empty()) emit_event("deep-link://new-url", links);
}

std::vector<std::string> deep_links_in(std::vector<std::string> arguments) {
    std::erase_if(arguments, [](const std::string& argument) {
        const auto colon = argument.find(':');
        // "FOO:bar" passes for the scheme "foo". Only the argument is lowered, so the context must
        // list its schemes in lower case.
        return colon == argument.npos || !is_one_of(ascii_lower(argument.substr(0, colon)), context().url_schemes);
    });
    return arguments;
}

}  // namespace tarvel::host
