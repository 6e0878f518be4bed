import type { Section } from "../section";

export const common = {
  close: { zh: "关闭", en: "Close" },
  cancel: { zh: "取消", en: "Cancel" },
  confirm: { zh: "确认", en: "Confirm" },
  loading: { zh: "加载中…", en: "Loading…" },
  failPrefix: { zh: "失败：{{msg}}", en: "Failed: {{msg}}" },
} as const satisfies Section;

export const errors = {
  unknown: { zh: "未知错误", en: "Unknown error" },
} as const satisfies Section;

export const ui = {
  dataComingSoon: { zh: "数据即将上线", en: "Data coming soon" },
} as const satisfies Section;

export const lang = {
  en: { zh: "English", en: "English" },
  zh: { zh: "中文", en: "中文" },
  toggleTitle: { zh: "切换语言", en: "Switch language" },
} as const satisfies Section;

export const time = {
  justNow: { zh: "刚刚", en: "just now" },
  minAgo: { zh: "{{n}} 分钟前", en: "{{n}} min ago" },
  hourAgo: { zh: "{{n}} 小时前", en: "{{n}} h ago" },
  yesterday: { zh: "昨天", en: "yesterday" },
  dayAgo: { zh: "{{n}} 天前", en: "{{n}} days ago" },
} as const satisfies Section;
