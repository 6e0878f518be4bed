import { expect, test } from "vitest";
import { sanitizeConsolePath } from "./admin-console";

const base = "https://admin.example";

test("a console path keeps its query", () => {
  expect(sanitizeConsolePath("/workspace/billing?intent=pro#top", base)).toBe("/workspace/billing?intent=pro");
});

test.each(["", "//evil.example/x", "https://evil.example/x", "/\\evil.example", "/.//evil.example", "http://["])(
  "%j cannot lead away from the console",
  (path) => expect(sanitizeConsolePath(path, base)).toBe("/workspace"),
);
