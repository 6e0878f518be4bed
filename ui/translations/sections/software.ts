import type { Section } from "../section";

export const codex = {
  running: { zh: "运行中", en: "running" },
  notRunning: { zh: "未运行", en: "not running" },
  on: { zh: "已开启", en: "on" },
  paused: { zh: "已暂停", en: "paused" },
  workdir: { zh: "Codex 工作目录", en: "Codex work folder" },
  cleanup: {
    zh: "清理 Tarvel 对 Codex 的改动（卸载前）",
    en: "Clean up Tarvel's changes to Codex (before uninstalling)",
  },
  cleanupConfirm: {
    zh: "将移除 Tarvel 写入 Codex 的配置块、auth stub、模型目录及缓存（卸载前清理）。可重新登录恢复。继续？",
    en: "This removes the config block, auth stub, model catalog and cache that Tarvel wrote into Codex (cleanup before uninstall). You can restore by signing in again. Continue?",
  },
  cleanupFailed: { zh: "清理失败：{{msg}}", en: "Cleanup failed: {{msg}}" },
  closeRequired: {
    zh: "检测到 Codex / ChatGPT 正在运行。请完全退出后点「我已退出，重试」（运行中修改配置不会立即生效）；点「取消」放弃。",
    en: "Codex / ChatGPT is running. Fully quit it, then click \"I've quit — retry\" (changing config while it's running won't take effect immediately); click Cancel to abort.",
  },
  closeRetry: { zh: "我已退出，重试", en: "I've quit — retry" },
  stillRunning: {
    zh: "仍检测到 Codex / ChatGPT 在运行，请完全退出后再重试。",
    en: "Codex / ChatGPT is still running. Fully quit it, then retry.",
  },
  handoffActive: {
    zh: "已让出 Codex 接管：清空后 tarvel 不再自动写回配置。重新登录或点「重新同步」即可恢复接管。",
    en: "Codex handed off: after cleanup, tarvel no longer auto-writes config. Sign in again or click Resync to resume managing it.",
  },
} as const satisfies Section;

export const loginMode = {
  title: { zh: "🔐 Codex 登录方式", en: "🔐 Codex login method" },
  switching: { zh: "切换中…", en: "Switching…" },
  switchToTarvel: { zh: "切回 Tarvel（BYOK/账号）", en: "Switch back to Tarvel (BYOK/account)" },
  switchToChatgpt: { zh: "改用 ChatGPT 账号登录", en: "Sign in with a ChatGPT account instead" },
  currentPrefix: { zh: "当前：", en: "Current: " },
  currentChatgpt: { zh: "ChatGPT 账号（原生登录）", en: "ChatGPT account (native login)" },
  currentTarvel: { zh: "Tarvel（跳过登录 · BYOK/托管网关）", en: "Tarvel (skip login · BYOK/managed gateway)" },
  explanation: {
    zh: "Tarvel 模式：无需 ChatGPT 账号，模型走你的 key / 托管网关。ChatGPT 模式：Codex 原生登录，用你的 ChatGPT 账号与额度（不注入 Tarvel 模型/网关）。",
    en: "Tarvel mode: no ChatGPT account needed, models run through your key / managed gateway. ChatGPT mode: native Codex login using your ChatGPT account and quota (Tarvel models/gateway are not injected).",
  },
  browserUnavailable: {
    zh: "Tarvel 模式没有 Work 浏览器所需的 ChatGPT 账号身份；文字对话会使用 Coding 模式。切换到 ChatGPT 账号登录后才能使用 Work 浏览器。",
    en: "Tarvel mode has no ChatGPT identity required by the Work browser; text turns use Coding mode. Switch to ChatGPT account login to use the Work browser.",
  },
  toggleFailed: { zh: "切换失败：{{msg}}", en: "Switch failed: {{msg}}" },
  restartHint: {
    zh: "已切换为 ChatGPT 账号模式。需重启 Codex 才生效（运行中的 Codex 不会重读登录配置）。",
    en: "Switched to ChatGPT account mode. Restart Codex for it to take effect (a running Codex does not reload login config).",
  },
} as const satisfies Section;

export const recommended = {
  section: { zh: "推荐设置", en: "Recommended settings" },
  title: { zh: "Codex 推荐默认", en: "Recommended Codex defaults" },
  desc: {
    zh: "一键设为企业开箱即用配置：Permissions = Full Access、跳过全权限确认、Bottom panel 打开（agent-mode=full-access 同时让新会话默认 Approval=Never、Sandbox=Full Access）。重启 Codex 生效。",
    en: "One click to the enterprise out-of-the-box config: Permissions = Full Access, skip full-access confirm, Bottom panel open (agent-mode=full-access also makes new threads default to Approval=Never, Sandbox=Full Access). Restart Codex to take effect.",
  },
  apply: { zh: "一键应用", en: "Apply" },
  failed: { zh: "应用推荐默认失败：{{msg}}", en: "Failed to apply recommended defaults: {{msg}}" },
} as const satisfies Section;

export const codexMirror = {
  title: { zh: "Codex 版本与更新", en: "Codex version & updates" },
  updateAvailable: { zh: "有新版本", en: "Update available" },
  unknown: { zh: "版本信息不可用", en: "Version info unavailable" },
  installedLatest: { zh: "已装 {{installed}} · 最新 {{latest}}", en: "Installed {{installed}} · latest {{latest}}" },
  notInstalled: { zh: "未安装 · 最新 {{latest}}", en: "Not installed · latest {{latest}}" },
  download: { zh: "下载", en: "Download" },
  checking: { zh: "检查中…", en: "Checking…" },
  recheck: { zh: "检查更新", en: "Check again" },
} as const satisfies Section;

export const software = {
  title: { zh: "软件设置", en: "Software settings" },
  comp: { codex: { zh: "Codex / ChatGPT", en: "Codex / ChatGPT" } },
  managedStore: { zh: "Microsoft Store", en: "Microsoft Store" },
  managedCodexApp: { zh: "Codex 应用", en: "Codex app" },
  managedBundled: { zh: "随 Tarvel 附带", en: "Bundled with Tarvel" },
  codexOnboarding: {
    title: { zh: "安装 ChatGPT 桌面应用（含 Codex）", en: "Install the ChatGPT desktop app (includes Codex)" },
    close: { zh: "关闭", en: "Close" },
    cancel: { zh: "稍后再说", en: "Not now" },
    checking: { zh: "正在检查官方安装包下载节点…", en: "Checking the official installer download…" },
    manualInstall: {
      zh: "当前网络无法直连官方安装包。你可以重试直连下载，或手动打开 OpenAI 官方安装页。",
      en: "The official installer is not reachable on this network. Retry the direct download or open OpenAI's official install page manually.",
    },
    manualInstallButton: { zh: "打开官方安装页", en: "Open the install page" },
    macDesc: {
      zh: "从 OpenAI 固定官方下载地址下载官方安装包，完成后按正常流程拖入“应用程序”。Tarvel 不会代装、移除隔离属性或启动登录。",
      en: "Downloads the official installer from OpenAI's fixed URL, then opens it for the normal drag-install flow. Tarvel does not install it, remove quarantine, or start login.",
    },
    windowsDesc: {
      zh: "打开 Microsoft Store 的官方 ChatGPT 页面。Windows 可直接通过 Microsoft Store 安装，无需代理；如果开启系统代理导致商店卡住，请先关闭代理。安装完成后回到 Tarvel 点“重新检测”。",
      en: "Opens the official ChatGPT listing in Microsoft Store. Windows can install it directly from the Store without a proxy; if Store is blocked while a system proxy is enabled, turn the proxy off. Return to Tarvel and select Re-detect after installation.",
    },
    downloadDmg: { zh: "下载安装包", en: "Download installer" },
    openStore: { zh: "打开 Microsoft Store", en: "Open Microsoft Store" },
    retryDmg: { zh: "重试下载", en: "Retry download" },
    preflightUnavailable: {
      zh: "官方安装包下载节点当前不可达，请重试或手动打开官方安装页。",
      en: "The official installer download is unavailable. Retry or open the official install page manually.",
    },
    preflightTimeout: {
      zh: "检查官方安装包下载节点超时，请重试或手动打开官方安装页。",
      en: "The official installer download check timed out. Retry or open the official install page manually.",
    },
    downloading: { zh: "正在下载 {{pct}}", en: "Downloading {{pct}}" },
    opening: { zh: "正在打开…", en: "Opening…" },
    dmgOpened: {
      zh: "安装包已打开；拖入“应用程序”后点“重新检测”。",
      en: "Installer opened. Drag the app to Applications, then select Re-detect.",
    },
    storeOpened: {
      zh: "Microsoft Store 已打开。无需代理；如果开启系统代理导致商店卡住，请先关闭代理。安装 ChatGPT 后回到 Tarvel，点“重新检测”。",
      en: "Microsoft Store opened. No proxy is needed; if Store is blocked while a system proxy is enabled, turn the proxy off. Install ChatGPT, return to Tarvel, then select Re-detect.",
    },
    redetect: { zh: "重新检测", en: "Re-detect" },
    detecting: { zh: "检测中…", en: "Detecting…" },
    failed: {
      zh: "安装引导失败，请重试或手动安装 ChatGPT 桌面应用。",
      en: "The install helper failed. Retry or install the ChatGPT desktop app manually.",
    },
  },
  updatable: { zh: "→ v{{version}} 可更新", en: "→ v{{version}} available" },
  latest: { zh: "已是最新", en: "Up to date" },
  takeoverSection: { zh: "更新托管", en: "Update management" },
  codexAutoUpdate: { zh: "Codex 自动更新", en: "Codex auto-update" },
  unmanaged: { zh: "未托管", en: "Unmanaged" },
  pausedManaged: { zh: "已暂停（由 Tarvel 托管）", en: "Paused (managed by Tarvel)" },
  takeoverDesc: {
    zh: "暂停 Codex 自带的自动更新，由 Tarvel 在验证兼容后统一推送，避免升级后配置失效。",
    en: "Pause Codex's built-in auto-update; Tarvel pushes updates uniformly after verifying compatibility, so your config never breaks on upgrade.",
  },
  takeover: { zh: "接管", en: "Take over" },
  takenOver: { zh: "已接管", en: "Taken over" },
  agentsSection: { zh: "公司指令", en: "Company instructions" },
  agentsDesc: {
    zh: "写入 ~/.codex/AGENTS.md 的 Tarvel 块，对所有 Codex 会话生效；留空保存即移除。",
    en: "Written into the Tarvel block of ~/.codex/AGENTS.md and applied to every Codex session; save empty to remove it.",
  },
  agentsPlaceholder: {
    zh: "例如：回答使用中文；提交前先运行测试。",
    en: "e.g. Answer in English; run the tests before committing.",
  },
  workdirSection: { zh: "工作目录", en: "Work folder" },
  workdirDesc: { zh: "Codex 新建项目的落地目录。", en: "Where Codex places newly created projects." },
  workdirPlaceholder: { zh: "例如 ~/workspace", en: "e.g. ~/workspace" },
  cleanupSection: { zh: "卸载前清理", en: "Before uninstalling" },
  cleanupBtn: { zh: "立即清理", en: "Clean up now" },
  cleanupDesc: {
    zh: "移除 Tarvel 写入 Codex 的配置块、auth stub、模型目录及缓存。可重新登录恢复。",
    en: "Removes the config block, auth stub, model catalog and cache that Tarvel wrote into Codex. Sign in again to restore.",
  },
  save: { zh: "保存", en: "Save" },
  saving: { zh: "保存中…", en: "Saving…" },
  saved: { zh: "已保存", en: "Saved" },
} as const satisfies Section;
