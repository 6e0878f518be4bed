import type { Section } from "../section";

export const pluginsPage = {
  enabledCount: { zh: "{{on}} / {{total}} 启用", en: "{{on}} / {{total}} enabled" },
  enabled: { zh: "已启用", en: "Enabled" },
  disabled: { zh: "未启用", en: "Disabled" },
} as const satisfies Section;

export const store = {
  enableTitle: { zh: "点击启用 {{name}}", en: "Click to enable {{name}}" },
  disableTitle: { zh: "点击禁用 {{name}}", en: "Click to disable {{name}}" },
  toggleFailed: { zh: "切换失败：{{msg}}", en: "Toggle failed: {{msg}}" },
} as const satisfies Section;
