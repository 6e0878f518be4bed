import type { Plan } from "@/spine/data/profile";
import { isRecord } from "@/spine/json";
import type { ByokChannel } from "@/spine/records";

// The member's own provider channels, as the editor holds them. Nothing here calls the program.

/** In the order of the provider choice. The addresses are the configuration manager's, which sets them again. */
export const PROVIDERS = {
  openai: { label: "OpenAI", baseUrl: "https://api.openai.com/v1", models: [] },
  deepseek: {
    label: "DeepSeek",
    baseUrl: "https://api.deepseek.com",
    models: ["deepseek-v4-flash", "deepseek-v4-pro", "deepseek-v4-flash-vision-exp"],
  },
  glm: { label: "智谱 GLM", baseUrl: "https://open.bigmodel.cn/api/v1", models: ["glm-5.3", "glm-5-turbo"] },
  zai: { label: "Z.ai", baseUrl: "https://api.z.ai/api/v1", models: [] },
} as const satisfies Record<string, { label: string; baseUrl: string; models: readonly string[] }>;

export type ProviderId = keyof typeof PROVIDERS;
export type Route = "direct" | "gateway";
/** The plans whose members keep channels of their own. */
export type EditablePlan = Exclude<Plan, "team">;

export interface Channel {
  id: string;
  name: string;
  provider: ProviderId;
  baseUrl: string;
  apiKey: string;
  models: string[];
  path: Route;
  priority: number;
  fallbackEnabled: boolean;
  enabled: boolean;
}

export function isProvider(value: unknown): value is ProviderId {
  return typeof value === "string" && Object.hasOwn(PROVIDERS, value);
}

export function presetModelsText(provider: ProviderId): string {
  return PROVIDERS[provider].models.join(", ");
}

export function routesFor(plan: Plan): Route[] {
  if (plan === "basic") return ["direct"];
  return plan === "pro" ? ["direct", "gateway"] : ["gateway"];
}

/** Basic goes only directly and Team only through the gateway; Pro keeps the channel's own route. */
export function routeFor(plan: Plan, route: Route): Route {
  const offered = routesFor(plan);
  return offered.includes(route) ? route : (offered[0] ?? route);
}

const text = (value: unknown) => (typeof value === "string" ? value : undefined);

/** A stored channel, in either spelling of its members. The id is checked by `normalizeChannels`. */
export function fromWire(stored: unknown): Channel {
  const entry = isRecord(stored) ? stored : {};
  const provider = isProvider(entry.provider) ? entry.provider : "openai";
  const fallback = entry.fallback_enabled ?? entry.fallbackEnabled;
  return {
    id: text(entry.id) ?? "",
    name: text(entry.name) ?? "",
    provider,
    baseUrl: text(entry.base_url) ?? text(entry.baseUrl) ?? PROVIDERS[provider].baseUrl,
    apiKey: text(entry.api_key) ?? text(entry.apiKey) ?? "",
    models: Array.isArray(entry.models) ? entry.models.filter((model) => typeof model === "string") : [],
    path: entry.path === "gateway" ? "gateway" : "direct",
    priority: typeof entry.priority === "number" ? entry.priority : Number.NaN,
    fallbackEnabled: typeof fallback === "boolean" ? fallback : true,
    enabled: entry.enabled !== false,
  };
}

export function toWire(channel: Channel): ByokChannel {
  return {
    id: channel.id,
    name: channel.name,
    provider: channel.provider,
    base_url: channel.baseUrl,
    api_key: channel.apiKey,
    models: channel.models,
    path: channel.path,
    priority: channel.priority,
    fallback_enabled: channel.fallbackEnabled,
    enabled: channel.enabled,
  };
}

/** Trimmed, without empty pieces, each model once in the order of first appearance. */
export function cleanModels(models: readonly string[]): string[] {
  return [...new Set(models.map((model) => model.trim()).filter(Boolean))];
}

export function parseModels(modelsText: string): string[] {
  return cleanModels(modelsText.split(","));
}

/** The list as it is saved: named, with the preset addresses and the plan's routes, ordered and counted from 0. */
export function normalizeChannels(channels: readonly Channel[], plan: Plan): Channel[] {
  return channels
    .filter((channel) => channel.id !== "")
    .map((channel, position) => ({
      ...channel,
      name: channel.name.trim() || `${PROVIDERS[channel.provider].label} ${position + 1}`,
      baseUrl: PROVIDERS[channel.provider].baseUrl,
      models: cleanModels(channel.models),
      path: routeFor(plan, channel.path),
      priority: Number.isFinite(channel.priority) ? channel.priority : position,
      fallbackEnabled: channel.fallbackEnabled !== false,
      enabled: channel.enabled !== false,
    }))
    .sort((a, b) => a.priority - b.priority || a.id.localeCompare(b.id))
    .map((channel, position) => ({ ...channel, priority: position }));
}

/** Swaps the channel with its neighbour above (-1) or below (+1). A move past either end changes nothing. */
export function moveChannel(channels: readonly Channel[], id: string, offset: -1 | 1, plan: Plan): Channel[] {
  const from = channels.findIndex((channel) => channel.id === id);
  const to = from + offset;
  if (from < 0 || to < 0 || to >= channels.length) return [...channels];
  const moved = [...channels];
  [moved[from], moved[to]] = [moved[to] as Channel, moved[from] as Channel];
  return normalizeChannels(
    moved.map((channel, position) => ({ ...channel, priority: position })),
    plan,
  );
}

export interface ChannelForm {
  provider: ProviderId;
  name: string;
  apiKey: string;
  modelsText: string;
  path: Route;
}

export function emptyForm(plan: Plan, provider: ProviderId = "openai", modelsText = ""): ChannelForm {
  return { provider, name: "", apiKey: "", modelsText, path: routeFor(plan, "direct") };
}

function newChannelId(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return `byok-${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

/** The channel that the form describes, to go last; undefined while a required field is missing. */
export function channelFromForm(form: ChannelForm, plan: Plan, count: number): Channel | undefined {
  const name = form.name.trim();
  const apiKey = form.apiKey.trim();
  const models = parseModels(form.modelsText);
  const path = routeFor(plan, form.path);
  if (!name || models.length === 0 || (path === "direct" && !apiKey)) return undefined;
  return {
    id: newChannelId(),
    name,
    provider: form.provider,
    baseUrl: PROVIDERS[form.provider].baseUrl,
    apiKey,
    models,
    path,
    priority: count,
    fallbackEnabled: true,
    enabled: true,
  };
}
