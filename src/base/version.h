#pragma once

#include <string>
#include <string_view>

namespace tarvel {

/// Records the application's version. Only the first call counts.
void set_app_version(std::string_view version);

/// The recorded version, or "0.7.1" until there is one.
std::string app_version();

/// Whether `a` is lower than `b`, number by number between the dots. A missing piece, and one that is not a plain
/// number, counts as 0: "1.2" equals "1.2.0", and "0.153.4-alpha.2" compares as "0.153.0.2".
bool is_older_version(std::string_view a, std::string_view b);

}  // namespace tarvel
