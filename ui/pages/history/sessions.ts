import { useEffect, useState } from "react";
import { invokeCommand } from "@/spine/commands";
import type { SessionSummary } from "@/spine/records";

export interface SessionFilter {
  search: string;
  /** Empty for every folder. */
  folder: string;
}

/** The sessions on this machine, read once. Null while they load. */
export function useSessions(): SessionSummary[] | null {
  const [sessions, setSessions] = useState<SessionSummary[] | null>(null);
  useEffect(() => {
    invokeCommand("codex_sessions").then(setSessions, () => setSessions([]));
  }, []);
  return sessions;
}

export function foldersOf(sessions: SessionSummary[]): string[] {
  return [...new Set(sessions.flatMap(({ cwd }) => cwd || []))].sort();
}

export function matchesFilter({ thread_name, cwd }: SessionSummary, { search, folder }: SessionFilter): boolean {
  return thread_name.toLowerCase().includes(search.trim().toLowerCase()) && (!folder || cwd === folder);
}
