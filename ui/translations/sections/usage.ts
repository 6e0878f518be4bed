import type { Section } from "../section";

export const usage = {
  title: { zh: "用量与配额", en: "Usage & quota" },
  emptyLabel: {
    zh: "暂无用量记录 — 开始使用后这里会展示你的用量统计",
    en: "No usage yet — your stats will appear here once you start using models",
  },
  periodQuota: { zh: "{{period}}配额", en: "{{period}} quota" },
  used: { zh: "已用 / 配额 ${{quota}}", en: "used / quota ${{quota}}" },
  remaining: { zh: "剩余 ${{value}}", en: "remaining ${{value}}" },
  tokensTitle: { zh: "Token 用量", en: "Token usage" },
  tokensThisPeriodOrg: { zh: "本周期你在组织内用掉的 token", en: "Tokens you used in the organization this period" },
  tokensThisPeriodPersonal: { zh: "本周期用掉的 token", en: "Tokens used this period" },
  personalBadge: { zh: "个人", en: "Personal" },
  personalScopeNote: {
    zh: "这里只统计你个人的用量。团队总用量由管理员在 {{admin}} 查看，每个席位的配额也在那里设置。",
    en: "This counts only your own usage. Admins see team-wide usage and set per-seat quotas at {{admin}}.",
  },
  orgQuotaTitle: { zh: "组织 token 配额", en: "Organization token quota" },
  orgQuotaUsed: { zh: "已用 / 上限 {{cap}}", en: "used / cap {{cap}}" },
  orgQuotaRemaining: { zh: "剩余 {{value}}", en: "{{value}} left" },
  orgQuotaNearLimit: {
    zh: "已接近组织配额，超出后网关将拒绝请求。",
    en: "You're close to the org quota; the gateway will reject requests once it's exceeded.",
  },
  orgQuotaScopeNote: {
    zh: "该上限由组织统一为成员设置，对比的是你个人的已用 token（非团队总用量）。",
    en: "This cap is set uniformly by your org for each member and is compared against your personal token usage (not the team-wide total).",
  },
  seatLimitTitle: { zh: "个人费用限额", en: "Personal cost limits" },
  seatDailyLabel: { zh: "今日", en: "Today" },
  seatMonthlyLabel: { zh: "本月", en: "This month" },
  seatRemaining: { zh: "剩余 {{value}}", en: "{{value}} left" },
  seatScopeNote: {
    zh: "以上为管理员为你单独设置的个人美元限额，统计网关实扣费用；BYOA 用量不计入，与团队余额/总池无关。",
    en: "These personal limits are set by your admin and count charged gateway cost in USD; BYOA usage is excluded and the limits are separate from the team balance/pool.",
  },
  seatNoLimit: { zh: "未设置个人限额", en: "No personal limit" },
  seatNoLimitDesc: {
    zh: "管理员没有为你设置每日或每月的美元限额，只有组织配额对你生效。",
    en: "Your admin has set no daily or monthly dollar limit for you; only the organization's quota applies.",
  },
  periodDaily: { zh: "每日", en: "daily" },
  periodMonthly: { zh: "每月", en: "monthly" },
  overLimit: {
    zh: "你已经超出了管理员设置的{{period}}限额，请联系你的组织内管理人员",
    en: "You have exceeded the {{period}} usage limit set by your administrator. Please contact your organization's admin.",
  },
  byModel: { zh: "按模型", en: "By model" },
  calls: { zh: "调用次数", en: "Calls" },
  centralAudit: { zh: "集中审计", en: "Central audit" },
  aggTitle: { zh: "在一处查看整个团队的用量", en: "See your whole team's usage in one place" },
  aggDesc: {
    zh: "升级到 Team 后，管理员可以在 {{admin}} 查看每位成员的用量，并为每个席位设置配额。",
    en: "With Team, admins see every member's usage and set per-seat quotas at {{admin}}.",
  },
  upgrade: { zh: "升级到 Team", en: "Upgrade to Team" },
  orgAggTitle: { zh: "你的组织已开启集中审计", en: "Central audit is on for your organization" },
  orgAggDesc: {
    zh: "管理员可以在 {{admin}} 查看团队总用量，并为每个席位设置配额。",
    en: "Admins see team-wide usage and set per-seat quotas at {{admin}}.",
  },
} as const satisfies Section;

export const team = {
  title: { zh: "团队管理", en: "Team" },
  description: {
    zh: "在管理控制台里邀请成员、分配角色、管理席位。",
    en: "Invite members, assign roles and manage seats in the admin console.",
  },
  open: { zh: "打开团队管理", en: "Open team management" },
  openHint: { zh: "在浏览器中打开控制台的团队页面", en: "Opens the console's team page in your browser" },
  failed: { zh: "无法打开 console：{{msg}}", en: "Unable to open console: {{msg}}" },
} as const satisfies Section;
