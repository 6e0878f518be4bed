#pragma once

#include <expected>
#include <string>
#include <utility>

#include "base/json.h"

namespace tarvel {

/// The error of the few functions whose callers tell their failures apart: a kind beside the text for a person.
/// `Kind` is an enum whose zero member is "no kind in particular". Kinds that the page tells apart have a `kind_name`.
template <class Kind>
struct Failure {
    Kind kind{};
    std::string text;

    /// Any other error of such a function, as a `TRY` passes it on, has no kind in particular.
    Failure(std::string text) : text(std::move(text)) {}
    Failure(Kind kind, std::string text) : kind(kind), text(std::move(text)) {}

    /// A failure of another function's kinds, passed on, has none of this one's.
    template <class Other>
    Failure(const Failure<Other>& other) : text(other.text) {}

    /// A caller that does not branch reads only the text, so `TRY` passes a failure on into a `Result`.
    operator std::string() const { return text; }

    /// What the page receives: the text as for any error, or a named kind with the text as its message.
    Json to_json() const {
        if constexpr (requires { kind_name(kind); }) {
            if (kind != Kind{}) return {{"kind", kind_name(kind)}, {"message", text}};
        }
        return text;
    }
};

/// A value, or a failure that may have a kind.
template <class T, class Kind>
using KindedResult = std::expected<T, Failure<Kind>>;

template <class Kind>
std::unexpected<Failure<Kind>> fail_as(Kind kind, std::string text) {
    return std::unexpected(Failure<Kind>(kind, std::move(text)));
}

}  // namespace tarvel
