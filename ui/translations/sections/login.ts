import type { Section } from "../section";

export const login = {
  subtitle: { zh: "使用公司邮箱登录", en: "Sign in with your work email" },
  email: { zh: "公司邮箱", en: "Work email" },
  send: { zh: "发送验证码", en: "Send code" },
  sending: { zh: "发送中…", en: "Sending…" },
  error: { zh: "登录失败：{{msg}}", en: "Login failed: {{msg}}" },
  changeEmail: { zh: "换个邮箱", en: "Use a different email" },
  havePaste: { zh: "已有登录码？", en: "Have a login code?" },
  pastePlaceholder: { zh: "粘贴登录码", en: "Paste your login code" },
  pasteSubmit: { zh: "登录", en: "Sign in" },
  pasteFormatError: { zh: "登录码格式不对", en: "Invalid login code format" },
  codeSentTo: { zh: "验证码已发送至", en: "We sent a code to" },
  codePlaceholder: { zh: "验证码", en: "Code" },
  codeSubmit: { zh: "验证并登录", en: "Verify and sign in" },
  verifying: { zh: "验证中…", en: "Verifying…" },
  codeMagicHint: {
    zh: "在此输入邮件里的 4 位验证码即可登录；也可点邮件中的登录链接（本设备）。验证码 15 分钟内有效。",
    en: "Enter the 4-character code from the email to sign in here; or click the login link in the email (this device). Code valid for 15 minutes.",
  },
  codeInvalid: {
    zh: "验证码错误或已过期，请重试或换个邮箱重新获取。",
    en: "Invalid or expired code. Try again, or request a new one with a different email.",
  },
  codeLocked: {
    zh: "尝试次数过多，请换个邮箱重新获取验证码。",
    en: "Too many attempts. Request a new code with a different email.",
  },
  deviceBlocked: {
    zh: "此设备已被管理员禁用，无法登录。请联系管理员解禁。",
    en: "This device has been disabled by an admin and cannot sign in. Contact your admin to unblock it.",
  },
  sessionRevoked: {
    zh: "登录已在服务器端撤销（可能是你在其他设备退出了此设备），请重新登录。",
    en: "Your session was revoked on the server (you may have signed this device out elsewhere). Please sign in again.",
  },
  browserTitle: { zh: "在浏览器中完成登录", en: "Continue in your browser" },
  browserBody: {
    zh: "已为你打开浏览器。如果你已经登录过 Tarvel，浏览器会自动把你送回这里；如果还没有，请在浏览器里登录一次即可。",
    en: "We opened your browser. If you're already signed in to Tarvel it will bring you straight back here; if not, just sign in once in the browser.",
  },
  browserReopen: { zh: "打开浏览器登录", en: "Sign in with the browser" },
  browserFallback: { zh: "改用邮箱验证码", en: "Use an email code instead" },
  browserOpenFailed: {
    zh: "打不开浏览器（{{msg}}）。请改用下面的邮箱验证码登录。",
    en: "Couldn't open a browser ({{msg}}). Use the email code below instead.",
  },
  sessionCheckFailed: {
    zh: "无法读取本机登录状态。界面已恢复响应，你可以重试检查或重新登录。",
    en: "Tarvel could not read the local sign-in state. You can retry the check or sign in again.",
  },
  sessionCheckRetry: { zh: "重试检查", en: "Retry the check" },
  trace: { zh: "诊断记录", en: "Diagnostic trace" },
} as const satisfies Section;

export const workspaceSelect = {
  title: { zh: "选择工作区", en: "Choose a workspace" },
  description: {
    zh: "Codex 将使用该工作区的模型与额度，之后可随时切换。",
    en: "Codex will use its models and quota. You can switch later from the account menu.",
  },
  typePersonal: { zh: "个人", en: "Personal" },
  typeTeam: { zh: "团队", en: "Team" },
  typeEnterprise: { zh: "企业", en: "Enterprise" },
  typeWorkspace: { zh: "工作区", en: "Workspace" },
  roleMember: { zh: "成员", en: "member" },
  remember: { zh: "记住我的选择", en: "Remember my choice" },
  enter: { zh: "进入工作区", en: "Enter workspace" },
  entering: { zh: "正在进入…", en: "Entering…" },
} as const satisfies Section;

export const deviceLimit = {
  title: { zh: "已达设备上限（{{count}}/{{limit}}）", en: "Device limit reached ({{count}}/{{limit}})" },
  desc: {
    zh: "选择一台设备退出登录，然后在本机完成登录。被选设备将在几分钟内自动登出。",
    en: "Pick a device to sign out, then finish signing in on this machine. The selected device signs out automatically within minutes.",
  },
  neverSeen: { zh: "从未活跃", en: "never active" },
  cancel: { zh: "取消", en: "Cancel" },
  confirm: { zh: "退出所选设备并登录", en: "Sign out selected & log in" },
  kicking: { zh: "处理中…", en: "Working…" },
  upsell: {
    zh: "需要更多设备？Enterprise 方案支持更高设备上限，请联系我们升级。",
    en: "Need more devices? The Enterprise plan supports a higher device limit — contact us to upgrade.",
  },
} as const satisfies Section;
