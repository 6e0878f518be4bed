#include "platform/replace_file.h"

#include <tuple>
#include <utility>

#include "platform/random.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr int kMaxLinks = 40;

/// Where the content of `path` lies. Unlike `real_path`, this also follows a link to a file yet to be made.
Result<Path> follow_links(Path path) {
    for (int followed = 0; followed < kMaxLinks; ++followed) {
        const auto info = TRY(link_info(path));
        if (!info || info->kind != FileKind::link) return path;
        const Path target = TRY(read_link(path));
        path = path.parent_path() / target;
    }
    return fail("too many levels of symbolic links");
}

}  // namespace

void remove_abandoned_temporaries(const Path& target, std::chrono::seconds age) {
    const auto siblings = list_folder(target.parent_path());
    if (!siblings) return;
    const std::string prefix = path_text(target.filename()) + '.';
    for (const FolderEntry& sibling : *siblings) {
        if (sibling.path.extension() != kTemporarySuffix) continue;
        if (!path_text(sibling.path.filename()).starts_with(prefix)) continue;
        const auto info = link_info(sibling.path).value_or(std::nullopt);
        if (info && info->modified <= std::chrono::system_clock::now() - age) std::ignore = remove_path(sibling.path);
    }
}

StagedFile::StagedFile(Path target) : target_(std::move(target)), temporary_(target_) {
    temporary_ += fmt::format(".{}{}", random_hex(4), kTemporarySuffix);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})) {}

StagedFile::~StagedFile() {
    if (!temporary_.empty()) std::ignore = remove_path(temporary_);
}

Result<StagedFile> StagedFile::write(const Path& target, std::string_view bytes, Readers readers) {
    const Path content = TRY(follow_links(target));
    StagedFile staged(content);
    TRY(write_new_file(staged.temporary_, bytes, content, readers));
    return staged;
}

Result<StagedFile> StagedFile::copy(const Path& target, const Path& source) {
    const Path content = TRY(follow_links(target));
    StagedFile staged(content);
    TRY(copy_to_new_file(source, staged.temporary_));
    return staged;
}

Result<StagedFile> StagedFile::receive(const Path& target, Readers readers,
                                       const std::function<Result<void>(NewFile&)>& fill) {
    const Path content = TRY(follow_links(target));
    StagedFile staged(content);
    NewFile file = TRY(NewFile::create(staged.temporary_, content, readers));
    TRY(fill(file));
    TRY(file.flush());
    return staged;
}

Result<void> StagedFile::commit() {
    TRY(rename_path(temporary_, target_));
    temporary_.clear();
    remove_abandoned_temporaries(target_, 1min);
    return {};
}

Result<void> replace_file(const Path& target, std::string_view bytes, Readers readers) {
    auto staged = TRY(StagedFile::write(target, bytes, readers));
    return staged.commit();
}

Result<void> replace_with_copy(const Path& target, const Path& source) {
    auto staged = TRY(StagedFile::copy(target, source));
    return staged.commit();
}

}  // namespace tarvel
