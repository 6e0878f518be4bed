import type { Section } from "../section";

export const footer = {
  checkUpdate: { zh: "检查更新", en: "Check for updates" },
  checkUpdateTitle: { zh: "检查是否有新版本的 Tarvel", en: "Look for a newer version of Tarvel" },
  codexLine: {
    zh: "Codex {{version}} · {{run}} · 自动更新{{auto}}",
    en: "Codex {{version}} · {{run}} · auto-update {{auto}}",
  },
  newVersion: { zh: "新版本 {{version}}", en: "New version {{version}}" },
  oneClickUpdate: { zh: "一键更新", en: "Update now" },
  updating: { zh: "更新中…", en: "Updating…" },
  codexConfigured: { zh: "已配置", en: "configured" },
} as const satisfies Section;

export const update = {
  checking: { zh: "正在检查…", en: "Checking…" },
  upToDate: { zh: "已是最新版本", en: "Already up to date" },
  available: {
    zh: "有可用版本 {{version}} · 点右侧「检查更新」安装",
    en: "Version {{version}} available · click “Check for updates” to install",
  },
  found: { zh: "发现新版本 {{version}}，下载中…", en: "New version {{version}} found, downloading…" },
  downloading: { zh: "下载 {{pct}}%…", en: "Downloading {{pct}}%…" },
  installing: { zh: "安装完成，即将重启…", en: "Installed, restarting shortly…" },
  cancel: { zh: "取消", en: "Cancel" },
  cancelled: { zh: "已取消更新", en: "Update cancelled" },
  failed: { zh: "更新失败：{{msg}}", en: "Update failed: {{msg}}" },
  filesInUse: {
    zh: "未能更新到 {{version}}：另一个程序（例如 Codex）正占用 Tarvel 的部分文件。当前版本保持不变；请关闭该程序后再次更新。",
    en: "Tarvel could not update to {{version}}: another program, such as Codex, holds some of its files open. This version stays as it was; close that program and update again.",
  },
  platformUnavailable: {
    zh: "此平台暂无自动更新包，请前往 {{base}} 手动下载最新版本。",
    en: "There is no automatic update for this platform yet. Download the latest version from {{base}}.",
  },
  availableBanner: { zh: "有新版本 {{version}}，点此更新", en: "New version {{version}} available — update now" },
  updateNow: { zh: "立即更新", en: "Update now" },
  dismiss: { zh: "暂不更新", en: "Dismiss" },
  lastChecked: { zh: "上次检查：{{rel}}", en: "Last checked {{rel}}" },
  lastCheckedLabel: { zh: "上次检查", en: "Last check" },
  lastCheckedNever: { zh: "尚未检查更新", en: "Not checked for updates yet" },
  agoJustNow: { zh: "刚刚", en: "just now" },
  agoMinutes: { zh: "{{n}} 分钟前", en: "{{n}} min ago" },
  agoHours: { zh: "{{n}} 小时前", en: "{{n}} h ago" },
  agoDays: { zh: "{{n}} 天前", en: "{{n}} d ago" },
  forceTitle: { zh: "需要更新", en: "Update required" },
  forceBody: {
    zh: "你当前的版本 v{{current}} 过低（要求 ≥ v{{min}}），可能存在严重问题或安全风险。请更新后继续使用。",
    en: "Your version v{{current}} is too old (requires ≥ v{{min}}) and may have serious issues or security risks. Please update to continue.",
  },
  forceAction: { zh: "立即更新", en: "Update now" },
  forceDownload: { zh: "前往下载页", en: "Open download page" },
} as const satisfies Section;
