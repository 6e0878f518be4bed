/*
 * Checks a catalog and stores it in a folder named after its content, then answers that folder and
 * the plugin names. The checks come before any write. A text that is already stored is left alone,
 * and a new one is written to a private draft and renamed into place, so that two writers of the
 * same text can both succeed.
 */
#include "plugins/curated_snapshot.h"

#include <atomic>
#include <cstdint>
#include <tuple>

#include "activity/activity_log.h"
#include "base/json_read.h"
#include "platform/environment.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"
#include "plugins/layout.h"
#include "plugins/names.h"

namespace tarvel {
namespace {

Result<std::set<std::string>> checked_plugin_names(std::string_view document) {
    const Json catalog = TRY(prefixed("marketplace JSON 无效: ", parse_json(document)));
    if (!catalog.is_object()) return fail("marketplace 必须是 JSON object");
    // A missing name is unequal too, and is refused here.
    if (text_member(catalog, "name") != kCuratedMarketplace) return fail("marketplace name 必须是 tarvel-curated");
    const Json& plugins = member_or_null(catalog, "plugins");
    if (!plugins.is_array()) return fail("marketplace plugins 必须是数组");

    std::set<std::string> names;
    for (const Json& plugin : plugins) {
        const auto name = text_member(plugin, "name");
        if (!name) return fail("marketplace plugin 缺少 name");
        if (!is_valid_plugin_name(*name)) return fail("marketplace plugin name 无效: {}", *name);
        // One duplicate refuses the whole catalog. An empty array passes, and gives an empty set.
        if (!names.insert(*name).second) return fail("marketplace plugin name 重复: {}", *name);
    }
    return names;
}

/// The FNV-1a hash and the length. It only has to tell texts apart: a match is confirmed by comparing them.
std::string folder_name_for(std::string_view document) {
    std::uint64_t hash = 0xcbf29ce484222325;
    // Without the cast, a byte from 0x80 up could be sign-extended and change the upper bits of
    // the hash too. Another formula would give stored texts new folders.
    for (const char byte : document) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
    return fmt::format("{:016x}-{}", hash, document.size());
}

Path unique_draft_of(const Path& dir) {
    static std::atomic<std::uint64_t> attempts = 0;
    // The process id separates processes and the counter separates calls within one, as in
    // "tmp-4120-0" and "tmp-4120-1". The draft lies beside its target, so the rename stays within
    // one folder.
    return dir.parent_path() / fmt::format(".{}.tmp-{}-{}", path_text(dir.filename()), process_id(), attempts++);
}

/// Builds the snapshot in `draft`, so that `dir` appears whole or not at all.
Result<void> publish(const Path& draft, const Path& dir, std::string_view document) {
    const Path manifest = marketplace_manifest(draft);
    TRY(create_folders(manifest.parent_path()));
    TRY(replace_file(manifest, document));

    // The rename can fail because another writer was first. What now stands in `dir` decides: the
    // same text is a success, no text means that the rename itself failed, and another text is a
    // conflict.
    const auto renamed = rename_path(draft, dir);
    if (renamed) return {};
    const auto winner = TRY(read_text_file(marketplace_manifest(dir)));
    if (!winner) return fail("curated snapshot 原子落盘失败: {}", renamed.error());
    if (winner != document) return fail("curated snapshot 并发写入冲突: {}", renamed.error());
    return {};
}

Result<void> store(const Path& dir, std::string_view document) {
    const auto stored = TRY(read_text_file(marketplace_manifest(dir)));
    if (stored == document) return {};
    // Another text under the same name is never overwritten, since a running Codex may be using
    // it.
    if (stored) return fail("curated snapshot digest collision");

    const Path draft = unique_draft_of(dir);
    // The system reuses process ids, so a draft left by an earlier process can have this very
    // name.
    std::ignore = remove_tree(draft);
    // The result is held rather than returned at once, so that the draft is removed after a
    // failure as well.
    auto published = publish(draft, dir, document);
    std::ignore = remove_tree(draft);
    return published;
}

}  // namespace

Result<CuratedSnapshot> write_curated_snapshot(std::string_view document) {
    const auto home = codex_home_dir();
    if (!home) return fail("无法解析 CODEX_HOME");
    auto names = TRY(checked_plugin_names(document));
    const Path dir = *home / ".tmp" / "tarvel-curated-snapshots" / folder_name_for(document);
    TRY(store(dir, document));
    return CuratedSnapshot{dir, std::move(names)};
}

std::optional<CuratedSnapshot> refresh_curated_snapshot(std::string_view document) {
    auto snapshot = write_curated_snapshot(document);
    if (snapshot) return *std::move(snapshot);
    record_activity("catalog.plugin.readback", "Tarvel curated catalog refresh rejected", "failed",
                    {{"marketplace", kCuratedMarketplace}}, snapshot.error());
    return std::nullopt;
}

}  // namespace tarvel
