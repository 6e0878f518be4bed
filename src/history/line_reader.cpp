#include "history/line_reader.h"

#include <algorithm>
#include <utility>

namespace tarvel {
namespace {

/// Holds the head of a typical rollout, and stays in the processor's cache.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::optional<LineReader> LineReader::open(const Path& path) {
    auto file = FileReader::open(path).value_or(std::nullopt);
    if (!file) return std::nullopt;
    return LineReader(*std::move(file));
}

std::optional<std::string_view> LineReader::next() {
    bool too_long = false;
    std::size_t searched = 0;
    std::size_t line_feed = 0;
    while ((line_feed = unread().find('\n', searched)) == std::string_view::npos) {
        if (unread().size() >= kMaxLineSize) {
            too_long = true;
            start_ = filled_;
        }
        searched = unread().size();
        if (!read_more()) break;
    }
    if (unread().empty()) return std::nullopt;

    const std::string_view line = unread().substr(0, line_feed);
    start_ = std::min(start_ + line.size() + 1, filled_);
    return too_long ? std::string_view() : line;
}

void LineReader::seek(std::uint64_t offset) {
    buffer_offset_ = offset;
    start_ = filled_ = 0;
}

bool LineReader::read_more() {
    if (start_ > 0) std::ranges::copy(unread(), buffer_.begin());
    buffer_offset_ += start_;
    filled_ -= std::exchange(start_, 0);
    if (filled_ == buffer_.size()) buffer_.resize(std::max(kBlockSize, 2 * filled_));

    const std::uint64_t offset = buffer_offset_ + filled_;
    const std::size_t room = std::min<std::uint64_t>(buffer_.size() - filled_, end_ - offset);
    const std::size_t count = file_.read_at(offset, std::span(buffer_).subspan(filled_, room)).value_or(0);
    filled_ += count;
    return count > 0;
}

}  // namespace tarvel
