#pragma once

#include <string>
#include <vector>

// Links of the application's own URL schemes, which reach it as command-line arguments.

namespace tarvel::host {

/// For the current user. A failure only means that links will not arrive, and is ignored.
void register_url_schemes();

/// Emits "deep-link://new-url" with the links among a second launch's `arguments`, if there are any.
void announce_deep_links(const std::vector<std::string>& arguments);

/// The links among `arguments`.
std::vector<std::string> deep_links_in(std::vector<std::string> arguments);

}  // namespace tarvel::host
