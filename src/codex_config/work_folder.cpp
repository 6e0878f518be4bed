#include "codex_config/work_folder.h"

#include <tuple>
#include <utility>

#include "base/text.h"
#include "codex_config/codex_files.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/user_folders.h"

namespace tarvel {
namespace {

constexpr std::string_view kLinkFailedPrefix = "创建 symlink 失败（Windows 需开发者模式或管理员权限）: ";

Path default_codex_workdir(const Path& user_home) {
    return user_home / "Documents" / "Codex";
}

Path expand_home(std::string_view path, const Path& user_home) {
    if (path == "~") return user_home;
    if (path.starts_with("~/") || path.starts_with("~\\")) return (user_home / path.substr(2)).make_preferred();
    return path;
}

/// `path` with the links resolved in as much of it as exists.
Path resolved(const Path& path) {
    if (const auto real = real_path(path)) return *real;
    return path.has_relative_path() ? resolved(path.parent_path()) / path.filename() : path;
}

/// Whether the way to `target` leads through the place of `link`, by any spelling. Windows ignores letter case.
bool leads_through(const Path& target, const Path& link, int links_to_follow = 8) {
    const auto place_of = [](const Path& path) { return path_text(resolved(path.parent_path()) / path.filename()); };
    const std::string place = place_of(link);
    for (Path step = target; step.has_relative_path(); step = step.parent_path()) {
        if (equals_ignoring_ascii_case(place_of(step.lexically_normal()), place)) return true;
        if (const auto onward = read_link(step); onward && links_to_follow > 0) {
            if (leads_through(step.parent_path() / *onward, link, links_to_follow - 1)) return true;
        }
    }
    return false;
}

/// What stands in the link's place, if that can go without loss.
Result<std::optional<FileKind>> replaceable_kind(const Path& link) {
    const auto info = link_info(link).value_or(std::nullopt);
    if (!info) return std::nullopt;
    if (info->kind == FileKind::link) return info->kind;
    if (info->kind != FileKind::folder) return fail("~/Documents/Codex 是文件，非预期");
    if (const auto entries = list_folder(link); entries && entries->empty()) return info->kind;
    return fail("{} 已有内容——请先手动迁移/删除后再重定向（避免数据丢失）", path_text(link));
}

/// A name beside `link` that nothing else uses.
Path spare_name(const Path& link, std::string_view purpose) {
    return Path(link).concat(fmt::format(".{}.tarvel-{}", random_hex(4), purpose));
}

/// No rename puts a link over a folder, and on Windows none over a link to a folder either. So the old one steps aside
/// first, and comes back when the new one cannot take its place.
Result<void> move_into_place(const Path& new_link, const Path& link, std::optional<FileKind> old_kind) {
    if (!old_kind) return prefixed(kLinkFailedPrefix, rename_path(new_link, link));
    const Path old_link = spare_name(link, "old");
    TRY(prefixed(old_kind == FileKind::link ? "移除旧 symlink 失败: " : "移除空目录失败: ",
                 rename_path(link, old_link)));
    if (auto moved = rename_path(new_link, link); !moved) {
        std::ignore = rename_path(old_link, link);
        return prefixed(kLinkFailedPrefix, std::move(moved));
    }
    // Should it stay, the old link or folder costs a name beside the new one, and loses nothing.
    std::ignore = remove_path(old_link);
    return {};
}

/// Most Windows accounts may not create links, so the old one goes only once the new one exists.
Result<void> replace_link(const Path& link, const Path& target, std::optional<FileKind> old_kind) {
    std::ignore = create_folders(link.parent_path());
    const Path new_link = spare_name(link, "tmp");
    TRY(prefixed(kLinkFailedPrefix, create_folder_link(new_link, target)));
    const auto outcome = move_into_place(new_link, link, old_kind);
    if (!outcome) std::ignore = remove_path(new_link);
    return outcome;
}

}  // namespace

std::optional<std::string> get_codex_workdir() {
    const auto home = user_home_dir();
    if (!home) return std::nullopt;
    const auto target = read_link(default_codex_workdir(*home));
    if (!target) return std::nullopt;
    return path_text(*target);
}

Result<std::string> set_codex_workdir(std::string_view path) {
    const Path home = TRY(require_home(user_home_dir()));
    if (path.empty()) return fail("目录为空");
    const Path link = default_codex_workdir(home);
    const Path target = expand_home(path, home);
    if (!target.is_absolute()) return fail("目录必须是绝对路径或以 ~ 开头");
    if (leads_through(target, link)) return fail("目录不能是 {} 或位于其中", path_text(link));

    const auto old_kind = TRY(replaceable_kind(link));
    TRY(prefixed("创建目标目录失败: ", create_folders(target)));
    TRY(replace_link(link, target, old_kind));
    return fmt::format("Codex 工作目录 → {}", path_text(target));
}

}  // namespace tarvel
