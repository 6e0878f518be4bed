#pragma once

#include <initializer_list>
#include <optional>

#include "history/line_reader.h"
#include "history/rollout_line.h"

namespace tarvel {

struct RolloutLine {
    LineKind kind;
    std::optional<std::string_view> timestamp;
    JsonView payload;
};

/// Reads a rollout that Codex may still be writing. A broken line costs only itself.
class RolloutReader {
public:
    /// Nullopt when the file is missing or cannot be read.
    static std::optional<RolloutReader> open(const Path& rollout);

    /// The next line of one of the `wanted` kinds, valid until the next call. Most others are not even parsed.
    std::optional<RolloutLine> next(std::initializer_list<LineKind> wanted);

    /// The timestamp of the next line of any kind that has one, valid until the next call.
    std::optional<std::string_view> next_timestamp();

    /// Where in the file the next line begins.
    std::uint64_t offset() const { return lines_.offset(); }
    void seek(std::uint64_t offset) { lines_.seek(offset); }

    /// Takes the file to end at `offset`.
    void stop_at(std::uint64_t offset) { lines_.stop_at(offset); }

    /// From now on a line with bytes that are not UTF-8 is read with those replaced.
    void repair_invalid_utf8() { repairs_utf8_ = true; }

    /// Goes on after the line that the byte at `offset` belongs to.
    void skip_line_at(std::uint64_t offset);

private:
    explicit RolloutReader(LineReader lines) : lines_(std::move(lines)) {}

    JsonView parse(std::string_view text);

    LineReader lines_;
    JsonLineParser parser_;
    bool repairs_utf8_ = false;
};

}  // namespace tarvel
