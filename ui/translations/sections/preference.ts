import type { Section } from "../section";

export const preference = {
  title: { zh: "偏好设置", en: "Preferences" },
  groups: {
    general: { zh: "通用", en: "General" },
    appearance: { zh: "外观", en: "Appearance" },
    network: { zh: "网络", en: "Network" },
    privacy: { zh: "隐私", en: "Privacy" },
    updates: { zh: "更新", en: "Updates" },
    about: { zh: "关于", en: "About" },
  },
  rows: {
    workdir: { zh: "Codex 工作目录", en: "Codex working folder" },
    windowClose: { zh: "关闭窗口时", en: "When the window closes" },
    fontSize: { zh: "字号", en: "Font size" },
    cjkSpace: { zh: "中英文之间自动加空格", en: "Space between Chinese and Latin text" },
    gatewayUrl: { zh: "网关地址", en: "Gateway address" },
    gatewayUrlDesc: { zh: "当前网关 base_url（只读）", en: "Current gateway base_url (read-only)" },
    proxy: { zh: "代理", en: "Proxy" },
    timeout: { zh: "请求超时", en: "Request timeout" },
    errorReport: { zh: "错误报告", en: "Error reports" },
    telemetry: { zh: "使用统计", en: "Usage statistics" },
    crashLogs: { zh: "崩溃日志", en: "Crash logs" },
    checkUpdate: { zh: "立即检查", en: "Check now" },
    currentVersion: { zh: "当前版本", en: "Current version" },
    version: { zh: "版本", en: "Version" },
    privacyPolicy: { zh: "隐私政策", en: "Privacy policy" },
    feedback: { zh: "产品反馈", en: "Product feedback" },
    feedbackDesc: { zh: "向 Tarvel 团队发送产品反馈。", en: "Send product feedback to the Tarvel team." },
    openFeedback: { zh: "发送反馈", en: "Send feedback" },
    uninstall: {
      zh: "清理 Tarvel 对 Codex 的改动（回到个人 ChatGPT 账号）",
      en: "Clear Tarvel's changes to Codex (back to personal ChatGPT account)",
    },
    uninstallDesc: {
      zh: "移除 Tarvel 写入 Codex 的配置块、登录 stub 和模型目录，以及系统凭据存储中的 Tarvel 登录信息。之后 Codex 会改用你自己的 ChatGPT 账号登录；重新登录 Tarvel 即可全部恢复。Tarvel 应用本身需通过系统卸载，不能在此页面移除。",
      en: "Removes the config block, sign-in stub and model catalog that Tarvel wrote into Codex, and Tarvel's entries in the system credential store. Codex then falls back to your own ChatGPT sign-in; sign in to Tarvel again to restore everything. The app itself is uninstalled through the operating system, not from this page.",
    },
    uninstallConfirm: { zh: "确认清理", en: "Confirm cleanup" },
    uninstalling: { zh: "正在清理…", en: "Cleaning up…" },
    uninstallLoggedOut: {
      zh: "已清理。此操作也登出了 Tarvel 客户端——请重新登录 Tarvel 恢复。",
      en: "Cleaned up. This also signed you out of the Tarvel client — sign in to Tarvel again to restore.",
    },
  },
} as const satisfies Section;

export const errReport = {
  label: {
    zh: "发送错误报告帮助改进（仅错误信息/堆栈/版本，不含 prompt 或文件内容）",
    en: "Send error reports to help improve (only error message/stack/version, never prompts or file content)",
  },
} as const satisfies Section;
