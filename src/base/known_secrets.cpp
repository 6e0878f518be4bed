#include "base/known_secrets.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "base/redaction.h"
#include "base/text.h"

namespace tarvel {
namespace {

std::shared_mutex known_mutex;
std::deque<std::string> known;  // The one remembered longest ago first.

}  // namespace

void remember_secret(std::string_view value) {
    if (value.size() < kShortestKnownSecret) return;
    const std::unique_lock lock(known_mutex);
    // One that is read again is still held, and becomes the newest, so that only those no longer read are dropped.
    if (const auto found = std::ranges::find(known, value); found != known.end()) {
        std::rotate(found, std::next(found), known.end());
        return;
    }
    if (known.size() == kMostKnownSecrets) known.pop_front();
    known.emplace_back(value);
}

std::string without_known_secrets(std::string_view text) {
    std::vector<std::string_view> found;
    const std::shared_lock lock(known_mutex);
    for (const std::string& secret : known) {
        if (text.find(secret) != text.npos) found.push_back(secret);
    }
    std::ranges::sort(found, std::ranges::greater{}, &std::string_view::size);
    std::string masked(text);
    for (const std::string_view secret : found) masked = replace_all(masked, secret, kRedacted);
    return masked;
}

}  // namespace tarvel
