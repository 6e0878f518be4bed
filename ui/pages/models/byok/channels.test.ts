import { expect, test } from "vitest";
import {
  type Channel,
  type ChannelForm,
  channelFromForm,
  fromWire,
  moveChannel,
  normalizeChannels,
  parseModels,
} from "./channels";

const channel = (id: string, changes: Partial<Channel> = {}): Channel => ({
  ...fromWire({ id, name: id, provider: "deepseek", api_key: "k", models: ["m"], priority: 0 }),
  ...changes,
});

test("a stored channel of another provider, in the other spelling, is read as an OpenAI channel", () => {
  expect(
    fromWire({ id: "x", provider: "anthropic", baseUrl: "https://elsewhere", apiKey: "k", path: "Gateway" }),
  ).toEqual({
    id: "x",
    name: "",
    provider: "openai",
    baseUrl: "https://elsewhere",
    apiKey: "k",
    models: [],
    path: "direct",
    priority: Number.NaN,
    fallbackEnabled: true,
    enabled: true,
  });
  const [normal] = normalizeChannels(
    [fromWire({ id: "x", provider: "anthropic", base_url: "https://elsewhere" })],
    "pro",
  );
  expect(normal).toMatchObject({ name: "OpenAI 1", baseUrl: "https://api.openai.com/v1", priority: 0 });
});

test("the list is ordered by priority, then id, and counted from 0; each channel has a name and clean models", () => {
  const stored = [
    channel("b", { priority: 3 }),
    channel("", { priority: 0 }),
    channel("glm", { name: "  ", provider: "glm", priority: Number.NaN, models: [" a", "a ", "", "b"] }),
    channel("a", { priority: 3, path: "gateway" }),
  ];
  const pro = normalizeChannels(stored, "pro");
  expect(pro.map(({ id, name, priority, path }) => [id, name, priority, path])).toEqual([
    ["glm", "智谱 GLM 2", 0, "direct"],
    ["a", "a", 1, "gateway"],
    ["b", "b", 2, "direct"],
  ]);
  expect(pro[0]?.models).toEqual(["a", "b"]);
  expect(normalizeChannels(stored, "basic").map(({ path }) => path)).toEqual(["direct", "direct", "direct"]);
});

test("a move swaps neighbours and renumbers; a move past an end changes nothing", () => {
  const list = normalizeChannels([channel("a"), channel("b", { priority: 1 }), channel("c", { priority: 2 })], "pro");
  const ids = (channels: Channel[]) => channels.map(({ id, priority }) => `${id}${priority}`).join(" ");
  expect(ids(moveChannel(list, "c", -1, "pro"))).toBe("a0 c1 b2");
  expect(ids(moveChannel(list, "a", -1, "pro"))).toBe("a0 b1 c2");
  expect(ids(moveChannel(list, "c", 1, "pro"))).toBe("a0 b1 c2");
});

test("the models text gives each model once", () => {
  expect(parseModels(" a, a,, b ,")).toEqual(["a", "b"]);
});

const form = (changes: Partial<ChannelForm>): ChannelForm => ({
  provider: "glm",
  name: " Mine ",
  apiKey: "",
  modelsText: "glm-5.3",
  path: "gateway",
  ...changes,
});

test.each([
  ["basic", {}, undefined],
  ["basic", { apiKey: " k " }, { path: "direct", apiKey: "k" }],
  ["pro", {}, { path: "gateway", apiKey: "" }],
  ["pro", { path: "direct" }, undefined],
  ["pro", { name: " " }, undefined],
  ["pro", { modelsText: " , " }, undefined],
] as const)("on %s the form %j adds %j", (plan, changes, added) => {
  const channel = channelFromForm(form(changes), plan, 2);
  if (!added) return expect(channel).toBeUndefined();
  expect(channel).toMatchObject({ ...added, name: "Mine", priority: 2, baseUrl: "https://open.bigmodel.cn/api/v1" });
  expect(channel?.id).not.toBe("");
});
