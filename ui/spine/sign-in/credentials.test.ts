import { expect, test } from "vitest";
import { parsePastedLogin, parseSignInLink, redactLink } from "./credentials";

const id = "0f8fad5b-d9cb-469f-a165-70867728950E";
const base64url = (value: object) => Buffer.from(JSON.stringify(value)).toString("base64url");

test.each([
  ["?code=c&ACCESS=a%2Fb+c&refresh=r", { kind: "tokens", tokens: { access: "a/b+c", refresh: "r" } }],
  ["?access=a&code=c%20d", { kind: "code", code: "c d" }],
  [`?user_id=${id}abcd`, { kind: "uuid", id }],
  [`?token=${id.slice(1)}`, undefined],
  ["?barcode=1&access=&refresh=r", undefined],
])("the link %s", (query, credential) => {
  expect(parseSignInLink(`tarvel://auth${query}`)).toEqual(credential);
});

test("a traced link keeps no secret", () => {
  expect(redactLink("tarvel://auth?Access=a&x=1&refresh=r&code=c&token=t")).toBe(
    "tarvel://auth?Access=<redacted>&x=1&refresh=<redacted>&code=<redacted>&token=<redacted>",
  );
});

test.each([
  [
    ` ${base64url({ access: "???>>>", refresh: "r" })}\n`,
    { kind: "tokens", tokens: { access: "???>>>", refresh: "r" } },
  ],
  [id, { kind: "uuid", id }],
  [base64url({ access: "a", refresh: "" }), undefined],
  ["not a login!", undefined],
])("the pasted text %j", (text, credential) => {
  expect(parsePastedLogin(text)).toEqual(credential);
});
