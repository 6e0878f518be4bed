#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The secrets that the program holds or has read: its tokens, and the user's keys and passwords that it found. Their
// values are masked wherever they stand, whatever form surrounds them and however they are spelled, since a server or
// a page may quote them bare.

namespace tarvel {

/// A shorter value would match ordinary words, and is not remembered.
inline constexpr std::size_t kShortestKnownSecret = 8;

/// A value that its holder gave up is still masked for a while, since a server may quote it yet: until so many others
/// have been given up after it.
inline constexpr std::size_t kMostFormerSecrets = 256;

/// From now on `redact_secrets` masks `values` wherever they stand, for as long as `holder` holds them. `holder` names
/// what holds them, such as a key of the credential store or a file, and the values that it held before and holds no
/// longer become former ones. Safe from any thread.
void remember_secrets(std::string_view holder, std::vector<std::string> values);

/// The one value that `holder` now holds. An empty one gives up what it held.
void remember_secret(std::string_view holder, std::string_view value);

/// Runs `learn` before each masking, so that a secret that has just turned up where the program keeps them, such as in
/// a file that the user edits, is known before anything is written. `learn` must be quick while nothing changed.
void learn_secrets_before_masking(void (*learn)());

/// `text` with "<redacted>" for every remembered secret, held or former, in any spelling (`spelled_secrets.h`).
std::string without_known_secrets(std::string_view text);

}  // namespace tarvel
