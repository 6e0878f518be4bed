import { isOneOf, jsonSafeCopy, withoutAbsent } from "../json";
import type { FileChange, Tool } from "./messages";

export interface CodexFileChange {
  path: string;
  kind: { type: string; move_path?: string | null };
  diff: string;
}

/** The thread items that the page reads. Codex has more kinds, which fall through every `switch`. */
export type CodexItem = { id: string; status?: string } & (
  | { type: "userMessage"; content: { type: string; text?: string }[] }
  | { type: "agentMessage"; text: string }
  | { type: "commandExecution"; command: string; cwd: string; aggregatedOutput?: string; exitCode?: number }
  | { type: "fileChange"; changes: CodexFileChange[] }
  | { type: "mcpToolCall"; server: string; tool: string; arguments: unknown; result?: unknown }
  | { type: "dynamicToolCall"; namespace?: string | null; tool: string; arguments: unknown; contentItems?: unknown }
);

/** The tool record of an item, or nothing for an item that is no tool call. */
export function toolOf(item: CodexItem, status: Tool["status"]): Tool | undefined {
  const call = callOf(item);
  return call && withoutAbsent({ id: item.id, status, ...call });
}

/** The status of an item that has finished. A word we do not know counts as a failure. */
export function finalStatus({ status }: CodexItem): Tool["status"] {
  if (status === "inProgress") return "in_progress";
  return isOneOf(status, ["completed", "declined", "cancelled", "pending"]) ? status : "failed";
}

function callOf(item: CodexItem): Omit<Tool, "id" | "status"> | undefined {
  switch (item.type) {
    case "commandExecution":
      return {
        kind: "terminal",
        name: "shell",
        input: jsonSafeCopy({ command: item.command, cwd: item.cwd }),
        output: item.aggregatedOutput ?? undefined,
        exitCode: item.exitCode ?? undefined,
      };
    case "fileChange":
      return { kind: "file_change", name: "file_change", input: null, changes: item.changes.map(fileChangeOf) };
    case "mcpToolCall":
      return remoteCall(`${item.server}/${item.tool}`, item.arguments, item.result);
    case "dynamicToolCall":
      return remoteCall(
        item.namespace ? `${item.namespace}/${item.tool}` : item.tool,
        item.arguments,
        item.contentItems,
      );
    default:
      return undefined;
  }
}

function remoteCall(name: string, input: unknown, result: unknown) {
  const output = result === null ? undefined : JSON.stringify(result);
  return { kind: "remote_tool" as const, name, input: jsonSafeCopy(input ?? null), output };
}

function fileChangeOf({ path, kind, diff }: CodexFileChange): FileChange {
  const movedFrom = kind.type === "update" && kind.move_path ? kind.move_path : undefined;
  return withoutAbsent({ path, kind: kind.type, diff, movedFrom });
}
