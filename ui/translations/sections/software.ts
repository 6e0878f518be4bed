import type { Section } from "../section";

export const codex = {
  running: { zh: "运行中", en: "running" },
  notRunning: { zh: "未运行", en: "not running" },
  on: { zh: "已开启", en: "on" },
  paused: { zh: "已暂停", en: "paused" },
} as const satisfies Section;

export const software = {
  managedStore: { zh: "Microsoft Store", en: "Microsoft Store" },
  managedCodexApp: { zh: "Codex 应用", en: "Codex app" },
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
} as const satisfies Section;
