import { expect, test } from "vitest";
import { highlightsFor, readChangelog } from "./changelog";
import { compareVersions } from "./version-order";

test("versions are ordered by number, with pre-releases before their release", () => {
  const ordered = ["1.2.0-1", "1.2.0-beta", "1.2.0-beta.2", "1.2.0-beta.10", "1.2.0-rc", "1.2.0", "1.9.9", "v1.10.0"];
  expect(ordered.toReversed().sort(compareVersions)).toEqual(ordered);
  expect(compareVersions("1.2", "1.2.0+build-5")).toBe(0);
});

test("only entries with something to show are kept, newest first", () => {
  const releases = [
    { version: " 1.9 ", date: 5, highlights: { en: ["Old", " ", 3], zh: [] } },
    { version: "1.10", date: "2026-03-02", highlights: { en: ["New"] } },
    { version: "  ", highlights: { en: ["No version"] } },
    { version: "2.0", highlights: { en: [" "] } },
    null,
  ];
  expect(readChangelog({ releases })).toEqual([
    { version: "1.10", date: "2026-03-02", highlights: { en: ["New"] } },
    { version: "1.9", date: "", highlights: { en: ["Old"] } },
  ]);
  expect(readChangelog(releases)).toEqual(readChangelog({ releases }));
  expect(readChangelog({ other: releases })).toEqual([]);
});

test.each([
  ["en-GB", ["zh", "en-US", "EN-gb"], "EN-gb"],
  ["en-GB", ["zh", "en-US"], "en-US"],
  ["zh", ["ja", "en"], "en"],
  ["en", ["zh", "ja"], "zh"],
])("a reader of %s gets, of %j, %s", (language, tags, shown) => {
  const highlights = Object.fromEntries(tags.map((tag) => [tag, [tag]]));
  expect(highlightsFor({ version: "1", date: "", highlights }, language)).toEqual([shown]);
});
