import type { Section } from "../section";

export const loggedIn = {
  defaultWorkspace: { zh: "默认", en: "default" },
  resyncDone: {
    zh: "配置已更新（工作空间 {{workspace}}，网关 {{base}}，{{models}} 个模型）。现在应能正常发送了。",
    en: "Config updated (workspace {{workspace}}, gateway {{base}}, {{models}} models). Sending should work now.",
  },
  resyncRefused: {
    zh: "配置已写入，但 Codex 会拒绝运行：{{why}}",
    en: "Config written, but Codex will refuse to run: {{why}}",
  },
} as const satisfies Section;

export const relocate = {
  title: { zh: "把 tarvel 移到「应用程序」文件夹？", en: "Move tarvel to your Applications folder?" },
  body: {
    zh: "tarvel 正从临时位置运行，不会出现在「应用程序」/启动台里、也无法从图形界面卸载。移动后即可正常管理。",
    en: "tarvel is running from a temporary location, so it won't appear in Applications / Launchpad and can't be uninstalled from the UI. Moving it fixes that.",
  },
  move: { zh: "移动", en: "Move" },
  moving: { zh: "正在移动…", en: "Moving…" },
  notNow: { zh: "暂不", en: "Not now" },
} as const satisfies Section;

export const shell = {
  theme: {
    system: { zh: "跟随系统", en: "System" },
    light: { zh: "浅色", en: "Light" },
    dark: { zh: "深色", en: "Dark" },
  },
  prefs: {
    theme: { zh: "主题", en: "Theme" },
    language: { zh: "语言", en: "Language" },
    autostart: { zh: "开机启动", en: "Start at login" },
    on: { zh: "开", en: "On" },
    off: { zh: "关", en: "Off" },
    autostartDesc: {
      zh: "开机后自动在后台启动（不弹窗）",
      en: "Starts automatically in the background at login (no window)",
    },
    autostartRemoved: {
      zh: "已从启动项移除，下次开机不会自动运行",
      en: "Removed from startup — won't run automatically next boot",
    },
  },
  quota: {
    creditsLabel: { zh: "额度", en: "Credits" },
    remaining: { zh: "剩余 ${{value}}", en: "${{value}} left" },
    usedThisPeriod: { zh: "{{period}}已用 ${{used}} / ${{quota}}", en: "${{used}} of ${{quota}} used {{period}}" },
    thisMonth: { zh: "本月", en: "this month" },
    topup: { zh: "充值", en: "Top up" },
    basicTitle: { zh: "Basic 未启用 tarvel Provider", en: "Basic — tarvel Provider not enabled" },
    upgrade: { zh: "升级到 Pro", en: "Upgrade to Pro" },
    unavailable: { zh: "额度暂不可用", en: "Quota unavailable" },
    orgLabel: { zh: "组织额度", en: "Organization quota" },
    orgNote: {
      zh: "当前使用组织共享额度，个人余额在切回个人工作区后显示",
      en: "You're spending the organization's shared quota; your personal balance shows on your personal workspace",
    },
    orgExhausted: { zh: "组织额度已用尽", en: "Organization quota exhausted" },
    orgExhaustedNote: {
      zh: "请联系工作区 owner 或管理员充值后重试。",
      en: "Ask the workspace owner or an administrator to top up, then retry.",
    },
    orgUnavailable: { zh: "暂时无法读取组织额度状态", en: "Organization quota status unavailable" },
    orgUnavailableNote: {
      zh: "请稍后重试或联系工作区管理员。",
      en: "Retry shortly or contact a workspace administrator.",
    },
    orgTopup: { zh: "为组织充值", en: "Top up the organization" },
    contactAdmin: { zh: "联系管理员", en: "Contact an administrator" },
    viewWorkspace: { zh: "查看工作区", en: "View workspace" },
    openConsole: { zh: "打开控制台", en: "Open console" },
    openConsoleHint: {
      zh: "在浏览器中打开控制台（{{admin}}）管理账号：账单、订阅、团队与额度",
      en: "Open the admin console ({{admin}}) in the browser to manage your account: billing, subscription, team and quota",
    },
    manageBilling: { zh: "订阅与账单", en: "Manage billing" },
    manageBillingHint: {
      zh: "打开 Stripe 自助门户：管理订阅、发票/收据、更新支付方式、取消",
      en: "Open the Stripe self-serve portal: manage subscription, invoices/receipts, update payment method, cancel",
    },
  },
  restartCodex: {
    title: { zh: "重启 Codex 使配置生效", en: "Restart Codex to apply the configuration" },
    body: {
      zh: "tarvel 已登录并写入 Codex 配置。若 Codex 正在运行，请退出并重新打开 Codex 使配置生效。",
      en: "tarvel is signed in and has written the Codex config. If Codex is running, quit and reopen it for the changes to take effect.",
    },
    dismiss: { zh: "知道了", en: "Got it" },
    identityTitle: { zh: "身份已变更，请重启 Codex", en: "Your identity changed: restart Codex" },
    identityBody: {
      zh: "你的组织身份或网关凭据已变更（如加入/退出组织），已自动切换 token。Codex 运行中的旧会话仍持旧凭据，请退出并重新打开 Codex 生效。",
      en: "Your organization identity or gateway credential changed (e.g. joined/left an org); the token was switched automatically. A running Codex session still holds the old credential — quit and reopen Codex for it to take effect.",
    },
  },
  health: {
    codexNotInstalled: { zh: "Codex 未安装", en: "Codex is not installed" },
    connectingGateway: { zh: "正在连接网关…", en: "Connecting to the gateway…" },
    codexNotRunning: { zh: "Codex 未运行", en: "Codex is not running" },
    connectedOk: { zh: "已连接 · 运行正常", en: "Connected and running" },
  },
  nav: {
    groupMyCodex: { zh: "我的 Codex", en: "My Codex" },
    groupSoftware: { zh: "软件与工具", en: "Software & tools" },
    groupAudit: { zh: "审计与用量", en: "Audit & usage" },
    overview: { zh: "概览", en: "Overview" },
    models: { zh: "模型", en: "Models" },
    memory: { zh: "记忆", en: "Memory" },
    voice: { zh: "语音", en: "Voice" },
    remote: { zh: "远程控制", en: "Remote" },
    history: { zh: "会话历史", en: "History" },
    skills: { zh: "技能商店", en: "Skill store" },
    market: { zh: "插件市场", en: "Plugin market" },
    mcp: { zh: "MCP 服务器", en: "MCP servers" },
    software: { zh: "软件设置", en: "Software settings" },
    activity: { zh: "活动日志", en: "Activity" },
    usage: { zh: "用量与配额", en: "Usage & quota" },
    team: { zh: "团队管理", en: "Team" },
  },
  footer: {
    account: { zh: "账号", en: "Account" },
    selftesting: { zh: "自检中…", en: "Testing…" },
    selftestingDetail: {
      zh: "正在自检…（网关连通 / channel / token / 模型 / responses，共 5 步）",
      en: "Running self-test… (gateway / channel / token / models / responses — 5 steps)",
    },
    selftestMenu: { zh: "连接自检", en: "Connection self-test" },
    resyncing: { zh: "正在同步…", en: "Resyncing…" },
    resyncMenu: { zh: "重新同步配置", en: "Resync configuration" },
    switchWorkspace: { zh: "切换工作区", en: "Switch workspace" },
    switchWorkspaceFailed: { zh: "切换工作区失败：{{msg}}", en: "Switch workspace failed: {{msg}}" },
    switchWorkspaceChatgptMode: {
      zh: "当前处于 GPT 原生账号登录模式，暂不支持切换 tarvel 工作区。请打开「软件设置」→「Codex 登录方式」，点击「切回 Tarvel（BYOK/账号）」后再试。",
      en: "Workspace switching is unavailable while GPT native account login is active. Open Software settings > Codex login method, choose Switch back to Tarvel (BYOK/account), then try again.",
    },
    switchWorkspaceConfirm: {
      zh: "切换工作区会重启 Codex，可能中断当前进行中的对话。确定切换？",
      en: "Switching workspace will restart Codex and may interrupt the current conversation. Switch anyway?",
    },
    switchWorkspaceConfirmYes: { zh: "切换并重启", en: "Switch and restart" },
    switchWorkspaceConfirmNoRestart: { zh: "切换到该工作区？", en: "Switch to this workspace?" },
    switchWorkspaceConfirmYesNoRestart: { zh: "切换", en: "Switch" },
    comingSoon: { zh: "即将上线", en: "Coming soon" },
    preferences: { zh: "偏好设置", en: "Preferences" },
    logout: { zh: "退出登录", en: "Sign out" },
    resultTitle: { zh: "连接自检", en: "Connection self-test" },
    copy: { zh: "复制", en: "Copy" },
    copyTitle: { zh: "复制自检结果", en: "Copy the results" },
    resyncFailed: { zh: "重新同步失败：{{msg}}", en: "Resync failed: {{msg}}" },
    selftestExecFailed: { zh: "自检执行失败", en: "Self-test execution failed" },
  },
} as const satisfies Section;
