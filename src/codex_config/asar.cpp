#include "codex_config/asar.h"

#include <cstdint>

#include "base/json_read.h"
#include "base/text.h"
#include "platform/files.h"

// An archive is four little-endian 32-bit numbers (4, H, H - 4, J), J bytes of JSON that list the files, and from
// position 8 + H on the files' contents.

namespace tarvel {
namespace {

constexpr std::uint32_t kMaxHeaderBytes = 16 << 20;
constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
constexpr std::string_view kDamagedText = "damaged archive";

Result<std::string> read_exactly(const FileReader& file, std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t filled = 0; filled < count;) {
        const std::size_t read = TRY(file.read_at(offset + filled, std::span(bytes).subspan(filled)));
        if (read == 0) return fail(kDamagedText);
        filled += read;
    }
    return bytes;
}

std::uint32_t number_at(std::string_view bytes, std::size_t position) {
    std::uint32_t number = 0;
    for (int byte = 3; byte >= 0; --byte) number = number << 8 | static_cast<unsigned char>(bytes[position + byte]);
    return number;
}

}  // namespace

Result<std::string> read_asar_manifest(const Path& archive) {
    const auto file = TRY(FileReader::open(archive));
    if (!file) return fail("no archive");
    const std::string numbers = TRY(read_exactly(*file, 0, 16));
    const std::uint32_t header_size = number_at(numbers, 4);
    const std::uint32_t index_size = number_at(numbers, 12);
    const bool sound = number_at(numbers, 0) == 4 && header_size >= 8 && header_size <= kMaxHeaderBytes &&
                       number_at(numbers, 8) == header_size - 4 && index_size <= header_size - 8;
    if (!sound) return fail(kDamagedText);

    const std::string index_text = TRY(read_exactly(*file, numbers.size(), index_size));
    const Json index = TRY(parse_json(index_text));
    const Json& entry = member_or_null(member_or_null(index, "files"), "package.json");
    const auto size = TRY(read_member<std::uint64_t>(entry, "size"));
    const auto offset = parse_integer<std::uint64_t>(text_member(entry, "offset").value_or(""));
    const std::uint64_t archive_size = TRY(file->size());
    if (size > kMaxManifestBytes || !offset || *offset > archive_size) return fail(kDamagedText);
    return read_exactly(*file, 8 + header_size + *offset, size);
}

}  // namespace tarvel
