import packageJson from "../../package.json" with { type: "json" };
import type { CompanyState, Workspace } from "./state";

const dollars = 1_000_000;

function offering(models: string[]) {
  return {
    models,
    reasoningLevels: Object.fromEntries(models.map((model) => [model, ["low", "medium", "high"]])),
    defaultEfforts: Object.fromEntries(models.map((model) => [model, "medium"])),
  };
}

function seedWorkspaces(): CompanyState["workspaces"] {
  const team: Workspace = {
    id: "11111111-aaaa-4aaa-8aaa-111111111111",
    name: "Example Engineering",
    type: "team",
    role: "admin",
    plan: "team",
    gatewayToken: "gateway-token-team",
    ...offering(["gpt-5.6-sol", "gpt-5.6-terra", "glm-5"]),
    policy: { quotaCapTokens: 5_000_000 },
    billing: { pool_status: "active", pool_is_owner: false, pool_owner_email: "owner@example.com" },
  };
  const pro: Workspace = {
    id: "22222222-bbbb-4bbb-8bbb-222222222222",
    name: "Personal Pro",
    type: "personal",
    role: "owner",
    plan: "pro",
    gatewayToken: "gateway-token-pro",
    ...offering(["gpt-5.6-terra", "deepseek-v4"]),
    policy: {},
    billing: {
      subscription_used_micros: 12 * dollars,
      subscription_quota_micros: 50 * dollars,
      balance_micros: 38 * dollars,
    },
  };
  const basic: Workspace = {
    id: "33333333-cccc-4ccc-8ccc-333333333333",
    name: "Personal Basic",
    type: "personal",
    role: "member",
    plan: "basic",
    gatewayToken: "gateway-token-basic",
    ...offering(["glm-5"]),
    policy: {},
    billing: {},
  };
  return { team, pro, basic };
}

function seedDownloads(downloadUrl: string): CompanyState["downloads"] {
  const { version } = packageJson;
  const installer = { url: `${downloadUrl}/tarvel/tarvel-setup.exe`, signature: "" };
  return {
    "/tarvel/latest.json": { version, notes: "", platforms: { "windows-x86_64": installer } },
    "/tarvel/changelog.json": {
      entries: [
        { version, date: "2026-03-02", highlights: { zh: ["配置同步更快"], en: ["Faster configuration sync"] } },
        { version: "0.7.1", date: "2026-01-12", highlights: { zh: ["首个版本"], en: ["First release"] } },
      ],
    },
  };
}

/** A company with one member of three workspaces, who is not signed in yet. */
export function seedState(downloadUrl: string): CompanyState {
  const workspaces = seedWorkspaces();
  return {
    email: "ada@example.com",
    sessions: [],
    scriptedTokens: [],
    mailedCodes: [],
    exchangeCodes: new Map(),
    kickTickets: new Map(),
    deviceLimit: 3,
    blockedDeviceIds: [],
    workspaces,
    memberOf: Object.values(workspaces),
    activeWorkspace: workspaces.team,
    pickRemembered: false,
    preferences: { prefs: {}, updatedAt: "2026-01-01T00:00:00.000Z" },
    usage: {
      usedTokens: 1_250_000,
      usedCostMicros: 42 * dollars,
      usedCostTodayMicros: 3 * dollars,
      dailyCostLimitMicros: 20 * dollars,
      seatMonthlyCostLimitMicros: 200 * dollars,
    },
    minVersion: null,
    marketplace: {
      name: "tarvel-curated",
      plugins: [{ name: "handbook", source: { source: "local", path: "./plugins/handbook" } }],
    },
    sharedPlugins: [],
    latestCodexVersion: "26.601.10000",
    codexMirrorAvailable: true,
    modelAnswer: "Hello from the stand-in gateway.",
    scriptedAnswers: [],
    openCalls: new Set(),
    downloads: seedDownloads(downloadUrl),
  };
}
