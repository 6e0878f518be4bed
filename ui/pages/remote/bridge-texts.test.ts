import { expect, test } from "vitest";
import { pairingLink, readStartFailure } from "./bridge-texts";

test("the pairing link has one slash and the code's leading zero", () => {
  expect(pairingLink("http://10.0.0.5:8777//", "012345")).toBe("http://10.0.0.5:8777/?code=012345");
});

test.each([
  [{ kind: "msix", message: "msix: 商店版" }, "商店版", true],
  [{ kind: "no_codex", message: "no_codex:  none" }, "none", true],
  [{ kind: "timeout", message: "timeout: too slow" }, "too slow", false],
  ["LAN server 起不来: timeout: msix", "LAN server 起不来: timeout: msix", false],
])("the start error %j", (failure, text, needsStandalone) => {
  expect(readStartFailure(failure)).toEqual({ text, needsStandalone });
});
