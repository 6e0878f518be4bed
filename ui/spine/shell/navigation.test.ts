import { afterEach, expect, test, vi } from "vitest";
import { initialAppData } from "../data/app-data";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

const WINDOWS = "Mozilla/5.0 (Windows NT 10.0; Win64; x64)";
const MAC = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5)";
const EVERY_PAGE = () => true;

test.each([
  [
    "an owner on Windows",
    WINDOWS,
    "Owner",
    EVERY_PAGE,
    [
      ["shell.nav.groupMyCodex", ["overview", "models", "memory", "voice", "history"]],
      ["shell.nav.groupSoftware", ["skills", "market", "mcp", "software"]],
      ["shell.nav.groupAudit", ["activity", "usage", "team"]],
    ],
  ],
  [
    "a member on macOS",
    MAC,
    "member",
    EVERY_PAGE,
    [
      ["shell.nav.groupMyCodex", ["overview", "models", "memory", "voice", "remote", "history"]],
      ["shell.nav.groupSoftware", ["skills", "market", "mcp", "software"]],
      ["shell.nav.groupAudit", ["activity", "usage"]],
    ],
  ],
  [
    "a user without a role, where few pages are built",
    WINDOWS,
    null,
    (page: string) => page === "overview" || page === "team" || page === "activity",
    [
      ["shell.nav.groupMyCodex", ["overview"]],
      ["shell.nav.groupAudit", ["activity"]],
    ],
  ],
])("the sidebar of %s", async (_user, userAgent, role, exists, groups) => {
  vi.stubGlobal("navigator", { userAgent });
  const { sidebarGroups } = await import("./navigation");
  const data = initialAppData();
  data.workspace.role = role;
  expect(sidebarGroups(data, exists).map(({ label, pages }) => [label, pages])).toEqual(groups);
});
