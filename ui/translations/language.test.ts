import { t } from "i18next";
import { afterEach, expect, test, vi } from "vitest";
import { relativeTime } from "@/spine/relative-time";
import { detectLanguage, setLanguage } from "./language";
import { type Section, tableOf } from "./section";
import * as sections from "./sections";

afterEach(() => vi.unstubAllGlobals());

test.each([
  ["en", "zh-TW", "en"],
  ["fr", "ZH-tw", "zh"],
  [null, "de", "en"],
  [null, "", "zh"],
])("with %j stored and the system in %j, the page starts in %s", (stored, system, language) => {
  vi.stubGlobal("localStorage", { getItem: () => stored });
  vi.stubGlobal("navigator", { language: system });
  expect(detectLanguage()).toBe(language);
});

test("the language changes even without storage, and values go in as they are", () => {
  setLanguage("zh");
  expect(t("common.failPrefix", { msg: "<a & b>" })).toBe("失败：<a & b>");
  setLanguage("en");
  expect(t("common.failPrefix", { msg: "$t(common.close) {{msg}}" })).toBe("Failed: $t(common.close) {{msg}}");
});

test("both languages of a text have the same placeholders", () => {
  const placeholders = (language: "zh" | "en") =>
    JSON.stringify(
      tableOf(sections as Section, language),
      (_key, value) => (typeof value === "string" ? [...new Set(value.match(/{{\w+}}/g))].sort().join() : value),
      1,
    );
  expect(placeholders("zh")).toBe(placeholders("en"));
});

test.each([
  [0, ""],
  [1_700_000_100, "just now"],
  [1_699_999_700, "5 min ago"],
  [1_699_999_700_000, "5 min ago"],
  [1_699_990_000, "2 h ago"],
  [1_699_900_000, "yesterday"],
  [1_699_700_000, "3 days ago"],
])("the time %i is %j", (time, text) => {
  setLanguage("en");
  expect(relativeTime(time, 1_700_000_000_000)).toBe(text);
});
