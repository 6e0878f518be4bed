#include "platform/windows/command_line.h"

#include "base/text.h"

namespace tarvel {
namespace {

using namespace std::string_view_literals;

/// Backslashes are special only before a quotation mark, and that includes the closing one.
std::string in_quotes(std::string_view word) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '"') text.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        text += c;
    }
    return text.append(backslashes, '\\') + '"';
}

Result<std::string> line_of(const std::vector<std::string>& words, std::string_view needing_quotes,
                            std::string_view refused) {
    std::vector<std::string> written;
    for (const std::string& word : words) {
        if (word.find_first_of(refused) != word.npos)
            return fail("an argument holds a character that cannot be passed");
        const bool plain = !word.empty() && word.find_first_of(needing_quotes) == word.npos;
        written.push_back(plain ? word : in_quotes(word));
    }
    return join(written, " ");
}

}  // namespace

Result<std::string> command_line(const std::vector<std::string>& words) {
    return line_of(words, " \t\n\v\"", "\0"sv);
}

Result<std::string> batch_command_line(const std::vector<std::string>& words) {
    const std::string line = TRY(line_of(words, " \t\v\f&|<>()^!,;=", "\"%\r\n\0"sv));
    // No start-up commands from the registry, no "!" expansion, and exactly the outer quotation marks are dropped.
    return fmt::format("cmd.exe /d /v:off /s /c \"{}\"", line);
}

}  // namespace tarvel
