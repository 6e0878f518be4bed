#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

namespace tarvel {

/// The environment as `set_env_var` has left it, for a child to inherit.
std::map<std::string, std::string, std::less<>> all_env_vars();

/// The XDG base folder that `variable` names, or its default below the home.
Result<Path> xdg_dir(std::string_view variable, std::string_view below_home);

}  // namespace tarvel
