#pragma once

#include <string>
#include <vector>

#include "base/result.h"

// A Windows program gets one line of text and splits it itself. These build the line that splits into `words`.

namespace tarvel {

/// For a program that splits by the rules of the C runtime. `words` begins with the program's path.
Result<std::string> command_line(const std::vector<std::string>& words);

/// The line for cmd.exe that runs a batch file, whose path `words` begins with. Batch files have no way to escape
/// a quotation mark, a percent sign or a line break, so a word with one of those is refused.
Result<std::string> batch_command_line(const std::vector<std::string>& words);

}  // namespace tarvel
