#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tarvel {

/// Reads a file of any size line by line, holding little more than the current line in memory.
class LineReader {
public:
    /// A longer line is handed out as an empty one.
    static constexpr std::size_t kMaxLineSize = 64 * 1024 * 1024;

    /// Nullopt when the file is missing or cannot be read.
    static std::optional<LineReader> open(const Path& path);

    /// The bytes up to the next line feed, valid until the next call. Nullopt at the end, and after a read error.
    std::optional<std::string_view> next();

    /// Where in the file the next line begins.
    std::uint64_t offset() const { return buffer_offset_ + start_; }
    void seek(std::uint64_t offset);

    /// Takes the file to end at `offset`. Call it before the first line is read.
    void stop_at(std::uint64_t offset) { end_ = offset; }

private:
    explicit LineReader(FileReader file) : file_(std::move(file)) {}

    std::string_view unread() const { return std::string_view(buffer_).substr(start_, filled_ - start_); }
    bool read_more();

    FileReader file_;
    std::string buffer_;
    std::uint64_t buffer_offset_ = 0;
    std::uint64_t end_ = UINT64_MAX;
    std::size_t start_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace tarvel
