#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The secrets that the program holds or has read: its tokens, and the user's keys and passwords that it found. Their
// values are masked wherever they stand, whatever form surrounds them, since a server or a page may quote them bare.

namespace tarvel {

/// A shorter value would match ordinary words, and is not remembered.
inline constexpr std::size_t kShortestKnownSecret = 8;

/// Each refresh brings new tokens; those that were last read long ago are dropped rather than searched for in every
/// line.
inline constexpr std::size_t kMostKnownSecrets = 256;

/// From now on `redact_secrets` masks `value` wherever it stands, until `kMostKnownSecrets` others have been
/// remembered after it was last. Safe from any thread.
void remember_secret(std::string_view value);

/// `text` with "<redacted>" for every remembered secret, the longest first, so that one that holds another goes whole.
std::string without_known_secrets(std::string_view text);

}  // namespace tarvel
