import { expect, test } from "vitest";
import { fakePage } from "../../../tests/support/fake-page";
import { switchWorkspace } from "./switch-workspace";

test("a switch that cannot be undone either reports both failures", async () => {
  fakePage({
    resync_config_ws: () => Promise.reject("server down"),
    keychain_delete: () => Promise.reject({ message: "store locked" }),
  });
  await expect(switchWorkspace("b")).rejects.toThrow("server down; workspace rollback failed: store locked");
});
