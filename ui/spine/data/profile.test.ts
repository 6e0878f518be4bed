import { expect, test } from "vitest";
import { initialAppData } from "./app-data";
import { mergeProfile, tierOf } from "./profile";

test.each([
  [{ workspace_plan: " Enterprise ", plan: "pro" }, "team"],
  [{ billing: { workspace_plan: "basic" }, plan: "pro" }, "basic"],
  [{ workspace: { kind: "TEAM" }, plan: "pro" }, "team"],
  [{ workspace: { kind: "personal" }, plan: "team" }, ""],
  [{ plan: "Trial" }, "Trial"],
])("the tier of %j", (profile, tier) => {
  expect(tierOf(profile)).toBe(tier);
});

test("a profile replaces what it holds and leaves the rest", () => {
  const full = mergeProfile(
    initialAppData(),
    {
      email: "ada@example.com",
      workspace: { id: "w", name: "Lab", kind: "team" },
      models: ["claude-x", "my-codex", 7],
      billing: { pool_status: "exhausted", subscription_used_micros: 1_500_000 },
    },
    "admin",
  );
  expect(full).toMatchObject({
    account: { name: "ada", tier: "team" },
    workspace: { id: "w", role: "admin", poolStatus: "exhausted", poolIsOwner: false },
    models: [{ provider: "anthropic" }, { provider: "openai" }],
    usage: { used: 1.5, quota: 0, balance: 0 },
  });

  expect(mergeProfile(full, {}, "admin")).toEqual(full);
  expect(mergeProfile(initialAppData(), {}, null).modelsStatus).toBe("error");
});
