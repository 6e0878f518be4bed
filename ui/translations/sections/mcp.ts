import type { Section } from "../section";

export const mcp = {
  title: { zh: "MCP 服务器管理", en: "MCP server management" },
  managedTag: { zh: "Tarvel 预装", en: "Tarvel preinstalled" },
  delete: { zh: "删除", en: "Delete" },
  empty: { zh: "暂无 MCP 服务器。", en: "No MCP servers yet." },
  addTitle: { zh: "新增 MCP server", en: "Add MCP server" },
  namePlaceholder: { zh: "名称，如 filesystem", en: "Name, e.g. filesystem" },
  commandPlaceholder: { zh: "命令，如 npx", en: "Command, e.g. npx" },
  argsPlaceholder: {
    zh: "参数，以空格或逗号分隔",
    en: "Arguments, separated by spaces or commas",
  },
  add: { zh: "添加", en: "Add" },
  adding: { zh: "处理中…", en: "Working…" },
  footnote: {
    zh: "改动写入 ~/.codex/config.toml；Tarvel 预装项由更新守护保留。",
    en: "Changes are written to ~/.codex/config.toml; Tarvel preinstalled entries are preserved by the update guard.",
  },
  nameCommandRequired: { zh: "name / command 必填", en: "name / command are required" },
  addFailed: { zh: "添加失败：{{msg}}", en: "Add failed: {{msg}}" },
  removeFailed: { zh: "删除失败：{{msg}}", en: "Delete failed: {{msg}}" },
} as const satisfies Section;
