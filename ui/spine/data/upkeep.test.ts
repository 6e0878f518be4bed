import { expect, onTestFinished, test, vi } from "vitest";
import { fakePage } from "../../../tests/support/fake-page";
import { createStore } from "../store";
import { onWindowEvent, sendWindowEvent } from "../window-events";
import { startAccountUpkeep } from "./account-upkeep";
import { initialAppData } from "./app-data";
import { createRefreshController } from "./refresh";

const after = (seconds: number, value: unknown) => new Promise((resolve) => setTimeout(resolve, seconds * 1000, value));

function startUpkeep() {
  const store = createStore(initialAppData());
  onTestFinished(startAccountUpkeep(store));
  return store;
}

test("a hidden window asks nothing, and coming back asks only for what is due", async () => {
  const page = fakePage({ resync_config: () => ({ token_changed: true }) });
  const tokenChanged = vi.fn();
  onWindowEvent("tarvel:token-changed", tokenChanged);
  startUpkeep();
  const counts = () => [page.callsOf("me_profile").length, page.callsOf("resync_config").length];
  async function stayAwayFor(seconds: number) {
    page.setHidden(true);
    await page.pass(seconds);
    page.setHidden(false);
    await page.pass();
  }

  await stayAwayFor(14);
  expect(counts()).toEqual([1, 0]);
  await stayAwayFor(1);
  expect(counts()).toEqual([2, 0]);
  await stayAwayFor(600);
  expect(counts()).toEqual([3, 1]);
  expect(tokenChanged).toHaveBeenCalledOnce();
});

test("Codex is left alone after a hand-off", async () => {
  const page = fakePage({ handoff_active: () => true });
  startUpkeep();
  await page.pass(120);
  expect(page.callsOf("handoff_active")).toHaveLength(1);
  expect(page.callsOf("resync_config")).toEqual([]);
});

test("a slow answer about the previous workspace does not undo a switch", async () => {
  let active = "old";
  const workspaces = [
    { id: "old", role: "owner" },
    { id: "new", role: "member" },
  ];
  const page = fakePage({
    me_profile: () => JSON.stringify({ workspace: { id: active } }),
    list_workspaces: () => after(active === "old" ? 5 : 1, { workspaces }),
  });
  const store = startUpkeep();
  await page.pass();

  active = "new";
  sendWindowEvent("tarvel:refresh-account");
  await page.pass(5);
  expect(store.get().workspace).toMatchObject({ id: "new", role: "member" });
});

test("refreshes share one load, and within ten seconds only a forced one runs", async () => {
  const page = fakePage();
  const steps = { load: vi.fn(() => after(1, [])), onStart() {}, onSuccess() {}, onFailure() {}, onFinish() {} };
  const { refresh } = createRefreshController(steps);
  const loadsAfter = async (seconds: number, force: boolean) => {
    await page.pass(seconds);
    void refresh({ force });
    return steps.load.mock.calls.length;
  };

  expect(await loadsAfter(0, false)).toBe(1);
  expect(await loadsAfter(0, true)).toBe(1);
  expect(await loadsAfter(9, false)).toBe(1);
  expect(await loadsAfter(0, true)).toBe(2);
  expect(await loadsAfter(10, false)).toBe(3);
});
