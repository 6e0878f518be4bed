import { expect, test } from "vitest";
import { splitArguments } from "./arguments";

test.each([
  ["-y, pkg name", ["-y", "pkg name"]],
  ["-y pkg name", ["-y", "pkg", "name"]],
  ["  -y\t pkg\n", ["-y", "pkg"]],
  [",a,, b ,", ["a", "b"]],
  ["   ", []],
])("the arguments %j are %j", (text, args) => {
  expect(splitArguments(text)).toEqual(args);
});
