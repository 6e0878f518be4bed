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

export const byok = {
  section: { zh: "BYOK 渠道", en: "BYOK channels" },
  channelCount: { zh: "{{count}} 个启用", en: "{{count}} enabled" },
  addChannel: { zh: "添加 channel", en: "Add channel" },
  provider: { zh: "服务商", en: "Provider" },
  name: { zh: "名称", en: "Name" },
  baseUrl: { zh: "接口地址", en: "Base URL" },
  apiKey: { zh: "API key（直连必填）", en: "API key (required for direct)" },
  models: { zh: "模型", en: "Models" },
  modelsPlaceholder: { zh: "用逗号分隔模型 ID", en: "Comma-separated model IDs" },
  path: { zh: "路由", en: "Route" },
  path_direct: { zh: "直连", en: "Direct" },
  path_gateway: { zh: "托管网关", en: "Managed gateway" },
  formRequired: {
    zh: "名称和至少一个模型为必填项；直连 channel 还必须填写 API key",
    en: "Name and at least one model are required; direct channels also need an API key",
  },
  add: { zh: "添加", en: "Add" },
  empty: { zh: "尚未配置 BYOK channel", en: "No BYOK channels configured" },
  moveUp: { zh: "上移", en: "Move up" },
  moveDown: { zh: "下移", en: "Move down" },
  fallback: { zh: "故障转移", en: "Fallback" },
  remove: { zh: "移除", en: "Remove" },
  enableFallback: { zh: "允许 fallback", en: "Allow fallback" },
  gatewayManaged: { zh: "网关托管", en: "gateway-managed" },
  teamManaged: {
    zh: "Team 的 BYOK 由工作区管理员通过托管网关统一管理，成员端不可编辑。",
    en: "Team BYOK is managed by the workspace admin through the gateway; member clients cannot edit it.",
  },
  teamWarning: {
    zh: "Team 会将所有 BYOK 流量经托管网关转发，Provider coding-plan 套餐额度可能不生效，请使用按量计费 API key。",
    en: "Team routes all BYOK traffic through the managed gateway. Provider coding-plan quotas may not apply; use a metered API key.",
  },
  planLoading: { zh: "正在同步工作区权限…", en: "Syncing workspace permissions…" },
  deepseekWarning: {
    zh: "DeepSeek Responses 不支持 previous_response_id/会话状态或 stream_options；reasoning.summary 不返回内容，工具仅支持 function 和 web_search，其余会被静默忽略。",
    en: "DeepSeek Responses does not support previous_response_id/conversation state or stream_options; reasoning.summary returns no content, and only function and web_search tools are supported (others are silently ignored).",
  },
  loadFailed: {
    zh: "无法读取已保存的 channels，暂不能保存：{{msg}}",
    en: "The saved channels could not be read, so saving is off for now: {{msg}}",
  },
  loadRefused: {
    zh: "已保存的 channels 无效：{{msg}}。保存会用下面的列表替换它们。",
    en: "The saved channels are invalid: {{msg}}. Saving replaces them with the list below.",
  },
  saved: { zh: "已保存（已应用 {{models}} 个模型）", en: "Saved ({{models}} models applied)" },
  saveFailed: { zh: "保存失败：{{msg}}", en: "Save failed: {{msg}}" },
  saving: { zh: "保存中…", en: "Saving…" },
  save: { zh: "保存 channels", en: "Save channels" },
} as const satisfies Section;
