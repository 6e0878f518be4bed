import type { Section } from "../section";

export const history = {
  title: { zh: "历史", en: "History" },
  empty: {
    zh: "本机暂无 Codex 会话。用 Codex 跑一段对话后这里会出现。",
    en: "No Codex sessions on this machine yet. Run a conversation in Codex and it'll show up here.",
  },
  searchPlaceholder: { zh: "搜索会话标题…", en: "Search session titles…" },
  dirLabel: { zh: "工作目录", en: "Working directory" },
  allDirs: { zh: "全部目录", en: "All directories" },
  noMatch: { zh: "没有匹配的会话。", en: "No matching sessions." },
  messages: { zh: "{{count}} 条消息", en: "{{count}} messages" },
  back: { zh: "返回", en: "Back" },
  transcriptEmpty: { zh: "这个会话没有可显示的对话内容。", en: "This session has no displayable conversation." },
  roleUser: { zh: "我", en: "You" },
  roleAssistant: { zh: "Codex", en: "Codex" },
  export: { zh: "导出 Markdown", en: "Export Markdown" },
  exportOk: { zh: "已导出会话 Markdown ✅", en: "Session exported as Markdown ✅" },
  exportFailed: { zh: "导出失败：{{msg}}", en: "Export failed: {{msg}}" },
  exportVerifyFailed: {
    zh: "文件未能写入磁盘（保存面板可能未弹出或写盘被系统拦截）。请重试；若持续失败，可改用列表里每行的下载图标导出。",
    en: "File was not written to disk (the save panel may not have appeared, or the write was blocked). Please retry; if it keeps failing, use the download icon on each row in the list instead.",
  },
  tokensInputTip: { zh: "输入 token（含缓存）", en: "Input tokens (incl. cached)" },
  modelTip: { zh: "本次请求使用的模型", en: "Model used for this turn" },
  tokensOutputTip: { zh: "输出 token（含推理）", en: "Output tokens (incl. reasoning)" },
  tokensReasoning: { zh: "推理 {{count}}", en: "reasoning {{count}}" },
  tokensCached: { zh: "缓存 {{count}}", en: "cached {{count}}" },
  tokensCachedTip: {
    zh: "缓存命中的输入 token（按输入价 1/10 计）",
    en: "Cache-hit input tokens (priced at 1/10 of input)",
  },
  costMeteredTip: {
    zh: "计价成本：按 tarvel listing 价（OpenAI list price×10%，缓存单独按 1/10 价）× token 的参考估算，非精确账单",
    en: "Priced cost: reference estimate at tarvel listing price (OpenAI list price ×10%, cached at 1/10) × tokens, not exact billing",
  },
} as const satisfies Section;
