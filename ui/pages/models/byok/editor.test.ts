import { expect, test } from "vitest";
import type { ByokChannel } from "@/spine/records";
import { setLanguage } from "@/translations/language";
import { fakePage } from "../../../../tests/support/fake-page";
import { canSave, createByokEditor } from "./editor";

const stored: ByokChannel = {
  id: "mine",
  name: "Mine",
  provider: "deepseek",
  base_url: "https://api.deepseek.com",
  api_key: "sk-stored",
  models: ["deepseek-v4-pro"],
  path: "direct",
  priority: 0,
  fallback_enabled: true,
  enabled: true,
};

const form = { provider: "openai", name: "New", apiKey: "sk-new", modelsText: "gpt-x", path: "direct" } as const;

function openEditor(answers: Parameters<typeof fakePage>[0]) {
  setLanguage("en");
  const page = fakePage(answers);
  const editor = createByokEditor();
  editor.setPlan("pro");
  return { page, editor, state: () => editor.store.get() };
}

test("a list that could not be read is not saved over, until a load after a sync reads it", async () => {
  let answer: () => unknown = () => Promise.reject("BYOK workspace plan has not been confirmed by the server");
  const { page, editor, state } = openEditor({ list_byok_channels: () => answer() });
  await page.pass();

  expect(state()).toMatchObject({ channels: [], stored: "unknown", loadError: expect.stringContaining("confirmed") });
  expect(editor.add(form)).toBe(false);
  await editor.save();
  expect(canSave(state())).toBe(false);
  expect(page.callsOf("save_byok_channels")).toEqual([]);

  answer = () => [stored];
  editor.retryAfterSync();
  await page.pass();
  expect(state()).toMatchObject({ stored: "known", channels: [{ id: "mine", apiKey: "sk-stored" }] });
  expect(canSave(state())).toBe(true);
});

test.each([
  "BYOK channel 数据损坏",
  "BYOK channel mine 缺少 API key",
  "不支持的 BYOK provider: anthropic",
  "Basic BYOK 仅支持直连 channel",
])("a stored list refused with %j can be replaced", async (refusal) => {
  const { page, editor, state } = openEditor({
    list_byok_channels: () => Promise.reject({ kind: "stored_list_refused", message: refusal }),
    save_byok_channels: ({ channels }) => channels,
    apply_byok_channels: () => ({ models_written: 1 }),
  });
  await page.pass();
  expect(state()).toMatchObject({ stored: "refused", loadError: refusal });

  expect(editor.add(form)).toBe(true);
  await editor.save();
  expect(page.callsOf("save_byok_channels")).toEqual([
    { plan: "pro", channels: [expect.objectContaining({ name: "New", api_key: "sk-new", priority: 0 })] },
  ]);
  expect(state()).toMatchObject({ stored: "known", loadError: "" });
  expect(state().status?.()).toBe("Saved (1 models applied)");
});

test("the stored answer is applied and shown; a refused apply leaves the list as the user left it", async () => {
  const renamed = { ...stored, name: "As stored" };
  let apply: () => unknown = () => ({ models_written: 3 });
  const { page, editor, state } = openEditor({
    list_byok_channels: () => [stored],
    save_byok_channels: () => [renamed],
    apply_byok_channels: () => apply(),
  });
  await page.pass();

  await editor.save();
  expect(page.callsOf("apply_byok_channels")).toEqual([{ channels: [renamed], plan: "pro" }]);
  expect(state().channels[0]?.name).toBe("As stored");
  expect(state().status?.()).toBe("Saved (3 models applied)");

  apply = () => Promise.reject({ message: "config.toml 写入失败" });
  editor.remove("mine");
  await editor.save();
  expect(state()).toMatchObject({ channels: [], saving: false });
  expect(state().status?.()).toBe("Save failed: config.toml 写入失败");
});

test("an answer for an earlier plan is dropped", async () => {
  const { page, editor, state } = openEditor({
    list_byok_channels: ({ plan }) =>
      new Promise((resolve) => setTimeout(resolve, plan === "pro" ? 2000 : 1000, plan === "pro" ? [stored] : [])),
  });
  editor.setPlan("basic");
  await page.pass(3);
  expect(state()).toMatchObject({ plan: "basic", stored: "known", channels: [] });
});
