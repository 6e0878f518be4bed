import { afterEach, expect, test, vi } from "vitest";
import { type AppData, initialAppData } from "@/spine/data/app-data";
import type { PluginEntry } from "@/spine/records";
import { createStore } from "@/spine/store";
import { switchPlugin, withStates } from "./plugins";

afterEach(() => void vi.unstubAllGlobals());

const twoMarketplaces = [
  { marketplace: "mine", items: [{ name: "demo", enabled: true }] },
  { marketplace: "theirs", items: [{ name: "demo", enabled: true }] },
];

const switched = [
  { marketplace: "mine", items: [{ name: "demo", enabled: true }] },
  { marketplace: "theirs", items: [{ name: "demo", enabled: false }] },
];

test("a plug-in's state is its own, even beside one of the same name in another marketplace", () => {
  expect(withStates(twoMarketplaces, new Map([["demo@theirs", false]]))).toEqual(switched);
});

/** The application data after switching "demo@theirs" off, when the program answers as `answers` says. */
async function switchedOff(answers: Record<string, () => Promise<unknown>>): Promise<AppData["plugins"]> {
  vi.stubGlobal("window", { __TARVEL_BRIDGE__: { invoke: (command: string) => answers[command]?.() } });
  const data = createStore({ ...initialAppData(), plugins: twoMarketplaces });
  await switchPlugin(data, { marketplace: "theirs", name: "demo" }, false).catch(() => {});
  return data.get().plugins;
}

const readBack: PluginEntry[] = [
  { name: "demo", marketplace: "theirs", enabled: false },
  { name: "new", marketplace: "theirs", enabled: true },
];

test.each([
  [
    "a list",
    () => Promise.resolve(readBack),
    [{ marketplace: "theirs", items: readBack.map(({ name, enabled }) => ({ name, enabled })) }],
  ],
  ["no answer", () => Promise.reject("codex plugin list failed"), switched],
  ["an empty list", () => Promise.resolve([]), switched],
])("a switch whose read-back gives %s leaves the application data with what is known", async (_, list, plugins) => {
  expect(await switchedOff({ set_plugin_enabled: () => Promise.resolve(null), codex_plugins: list })).toEqual(plugins);
});

test("a refused switch changes nothing, and reads nothing back", async () => {
  const readBack = vi.fn();
  const answers = { set_plugin_enabled: () => Promise.reject("config.toml is locked"), codex_plugins: readBack };
  expect(await switchedOff(answers)).toEqual(twoMarketplaces);
  expect(readBack).not.toHaveBeenCalled();
});
