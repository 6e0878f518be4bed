import { isRecord } from "@/spine/json";
import { isOneOf, isText, isTextList } from "../json";

type Check = (value: unknown) => boolean;

const is =
  (...words: string[]): Check =>
  (value) =>
    isOneOf(value, words);
const anyOf =
  (...checks: Check[]): Check =>
  (value) =>
    checks.some((check) => check(value));
const optional =
  (check: Check): Check =>
  (value) =>
    value === undefined || check(value);
const nullable =
  (check: Check): Check =>
  (value) =>
    value === null || check(value);
const listOf =
  (check: Check): Check =>
  (value) =>
    Array.isArray(value) && value.every(check);

/** An object that has no members but these. */
function exactly(members: Record<string, Check>): Check {
  return (value) =>
    isRecord(value) &&
    Object.keys(value).every((name) => Object.hasOwn(members, name)) &&
    Object.entries(members).every(([name, check]) => check(value[name]));
}

const isSpecialPath = anyOf(
  exactly({ kind: is("root", "minimal", "tmpdir", "slash_tmp") }),
  exactly({ kind: is("project_roots"), subpath: nullable(isText) }),
  exactly({ kind: is("unknown"), path: isText, subpath: nullable(isText) }),
);

const isPath = anyOf(
  isText,
  exactly({ type: is("path"), path: isText }),
  exactly({ type: is("glob_pattern"), pattern: isText }),
  exactly({ type: is("special"), value: isSpecialPath }),
);

const isFileSystemGrant = exactly({
  read: nullable(isTextList),
  write: nullable(isTextList),
  globScanMaxDepth: optional((depth) => Number.isInteger(depth) && Number(depth) >= 1),
  entries: optional(nullable(listOf(exactly({ path: isPath, access: is("read", "write", "deny") })))),
});

/** Strict on purpose: a member that we do not know could grant something that the user was never shown. */
export const isPermissionProfile = exactly({
  network: optional(exactly({ enabled: nullable((enabled) => typeof enabled === "boolean") })),
  fileSystem: optional(isFileSystemGrant),
});
