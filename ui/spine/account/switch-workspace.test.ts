import { expect, test } from "vitest";
import { fakePage } from "../../../tests/support/fake-page";
import { errorText, hasKind } from "../error-text";
import { switchWorkspace } from "./switch-workspace";

test("a switch that cannot be undone either reports both failures", async () => {
  fakePage({
    resync_config_ws: () => Promise.reject("server down"),
    keychain_delete: () => Promise.reject({ message: "store locked" }),
  });
  await expect(switchWorkspace("b")).rejects.toThrow("server down; workspace rollback failed: store locked");
});

test("a failure that cannot be undone keeps its kind", async () => {
  fakePage({
    resync_config_ws: () => Promise.reject({ kind: "chatgpt_mode", message: "CHATGPT_MODE" }),
    keychain_delete: () => Promise.reject("store locked"),
  });
  const failure = await switchWorkspace("b").catch((thrown: unknown) => thrown);
  expect(hasKind(failure, "chatgpt_mode")).toBe(true);
  expect(errorText(failure)).toBe("CHATGPT_MODE; workspace rollback failed: store locked");
});
