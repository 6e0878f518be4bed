#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>

namespace tarvel {

/// The language of the page that asked: English for exactly "en", and else Chinese.
class Language {
public:
    explicit Language(std::string_view code) : english_(code == "en") {}

    /// One of the two texts, filled in. The compiler checks both against the values.
    template <class... Values>
    std::string say(fmt::format_string<const Values&...> chinese, fmt::format_string<const Values&...> english,
                    const Values&... values) const {
        return fmt::format(english_ ? english : chinese, values...);
    }

    /// For a text that is put together in both languages elsewhere.
    bool is_english() const { return english_; }

private:
    bool english_;
};

}  // namespace tarvel
