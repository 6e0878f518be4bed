import type { Section } from "../section";

export const models = {
  title: { zh: "模型", en: "Models" },
  emptyLabel: {
    zh: "登录并配置网关后这里会列出可用模型",
    en: "Available models will be listed here after you sign in and configure the gateway",
  },
  loadingLabel: { zh: "正在加载可用模型…", en: "Loading available models…" },
  loadErrorLabel: {
    zh: "暂时无法加载可用模型，请稍后重试",
    en: "Available models could not be loaded. Try again later.",
  },
  availableCount: { zh: "{{count}} 个可用", en: "{{count}} available" },
  availableModels: { zh: "可用模型", en: "Available models" },
  priceFootnote: { zh: "价格以网关结算为准", en: "Prices are as the gateway bills them" },
  test: { zh: "测试", en: "Test" },
  testAll: { zh: "全部测试", en: "Test all" },
  testAllRunning: { zh: "测试中…", en: "Testing…" },
  testDisabled: { zh: "先完成登录 / 配置", en: "Sign in / configure first" },
  probeUpstream: { zh: "上游 {{status}}", en: "upstream {{status}}" },
  probeFailed: { zh: "失败", en: "failed" },
  probeDetailHint: { zh: "点击查看或收起失败详情", en: "Click to show or hide the failure details" },
} as const satisfies Section;
