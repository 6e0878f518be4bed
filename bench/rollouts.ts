import { execFileSync } from "node:child_process";
import { mkdirSync, utimesSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

// A year of conversations, in the shape in which Codex writes them. The same call always makes the same files.

const yearStart = Date.UTC(2025, 0, 1);
const yearMs = 365 * 24 * 60 * 60 * 1000;

const prose = "The gateway answers, and the test passes. 网关已经响应，测试通过。\n";
const code = '    if (status != "ok") {\n\treturn fail("C:\\\\work\\\\main.cpp: {}", reason);\n    }\n';

type Line = [type: string, payload: object];

function filler(pattern: string, characters: number): string {
  return pattern.repeat(Math.ceil(characters / pattern.length));
}

function message(role: string, characters: number): Line {
  return ["response_item", { type: "message", role, content: [{ type: "text", text: filler(prose, characters) }] }];
}

function toolCall(outputSize: number): Line[] {
  return [
    ["response_item", { type: "reasoning", summary: [], encrypted_content: filler("gAAAAABo", 1200) }],
    ["response_item", { type: "function_call", name: "shell", arguments: '{"command":["cat","main.cpp"]}' }],
    ["response_item", { type: "function_call_output", output: filler(code, outputSize) }],
    ["event_msg", { type: "token_count", info: { last_token_usage: { input_tokens: 900, total_tokens: 960 } } }],
  ];
}

function turn(number: number): Line[] {
  const turn_id = `turn-${number}`;
  return [
    ["event_msg", { type: "task_started", turn_id }],
    ["turn_context", { turn_id, model: "gpt-5.6-sol", effort: "medium", instructions: filler(prose, 500) }],
    message("user", 300),
    ...[400, 1500, 4000, 12_400].flatMap(toolCall),
    message("assistant", 1200),
    ["event_msg", { type: "task_complete", turn_id }],
  ];
}

export function sessionId(index: number): string {
  return `01a2b37e-4996-7060-97b6-${String(index).padStart(12, "0")}`;
}

function rolloutText(index: number, start: number): string {
  const base_instructions = { text: filler(prose, 12_000) };
  // Most sessions are short, and every hundredth is very long.
  const turns = index % 100 === 50 ? 240 : 1 + ((index * 7) % 19);
  const lines: Line[] = [
    ["session_meta", { id: sessionId(index), cwd: "C:\\work", model_provider: "tarvel", base_instructions }],
    message("developer", 4000),
    ...Array.from({ length: turns }, (_, number) => turn(number)).flat(),
  ];
  return lines
    .map(([type, payload], ordinal) => {
      const timestamp = new Date(start + ordinal * 1000).toISOString();
      return `${JSON.stringify({ timestamp, ordinal, type, payload })}\n`;
    })
    .join("");
}

/** Writes `count` old rollouts that name our provider, of 430 kB on average, and gives their paths, oldest first. */
export function generateRollouts(codexHome: string, count = 1000): string[] {
  return Array.from({ length: count }, (_, index) => {
    const start = new Date(yearStart + Math.floor((index * yearMs) / count));
    const day = start.toISOString().slice(0, 10);
    const path = join(codexHome, "sessions", ...day.split("-"), `rollout-${day}-${sessionId(index)}.jsonl`);
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, rolloutText(index, start.getTime()));
    utimesSync(path, start, start);
    return path;
  });
}

/** Runs a system tool over the files, as the yardstick for how fast they can be read at all. */
export function runOver(files: string[], tool: string, ...args: string[]): void {
  execFileSync(tool, [...args, ...files], { stdio: "ignore" });
}
