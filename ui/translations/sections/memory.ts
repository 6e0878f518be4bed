import type { Section } from "../section";

export const memoryPage = {
  title: { zh: "记忆", en: "Memory" },
  on: { zh: "记忆已开", en: "Memory on" },
  off: { zh: "记忆已关", en: "Memory off" },
  section: { zh: "会话记忆", en: "Session memory" },
  desc: {
    zh: "Codex 从历史会话提炼的摘要，跨线程复用上下文。引用次数越高越常被召回。",
    en: "Summaries Codex distills from past sessions, reused as context across threads. The more it's cited, the more often it's recalled.",
  },
  empty: {
    zh: "暂无会话记忆 · 用 Codex 跑几轮后这里会出现提炼的记忆",
    en: "No session memory yet · run Codex for a few rounds and distilled memory will appear here",
  },
  cite: { zh: "引用 {{count}} 次", en: "{{count}} citations" },
  viewSource: { zh: "查看原文", en: "View source" },
} as const satisfies Section;
