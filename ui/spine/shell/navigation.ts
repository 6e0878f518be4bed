import {
  Activity,
  Blocks,
  Box,
  Brain,
  Gauge,
  History,
  LayoutDashboard,
  type LucideIcon,
  Mic,
  Plug,
  Settings2,
  Smartphone,
  Sparkles,
  Users,
  Wrench,
} from "lucide-react";
import type { AppData } from "../data/app-data";
import { FEATURES } from "../platform";

export const PAGE_ICONS = {
  overview: LayoutDashboard,
  models: Box,
  memory: Brain,
  voice: Mic,
  remote: Smartphone,
  history: History,
  skills: Sparkles,
  market: Blocks,
  mcp: Plug,
  software: Wrench,
  activity: Activity,
  usage: Gauge,
  team: Users,
  preference: Settings2,
} satisfies Record<string, LucideIcon>;

export type PageKey = keyof typeof PAGE_ICONS;

export interface PageProps {
  navigate(page: PageKey): void;
}

/** The preferences are not here: the account menu leads to them. */
export const NAV_GROUPS = [
  { label: "shell.nav.groupMyCodex", pages: ["overview", "models", "memory", "voice", "remote", "history"] },
  { label: "shell.nav.groupSoftware", pages: ["skills", "market", "mcp", "software"] },
  { label: "shell.nav.groupAudit", pages: ["activity", "usage", "team"] },
] as const;

function isOffered(page: PageKey, { workspace }: AppData): boolean {
  if (page === "remote") return FEATURES.macOS;
  if (page === "team") return ["admin", "owner"].includes(workspace.role?.toLowerCase() ?? "");
  return true;
}

/** The sidebar's groups, each with the items of `exists` pages that this user has. A group without items is left out. */
export function sidebarGroups(data: AppData, exists: (page: PageKey) => boolean) {
  return NAV_GROUPS.map(({ label, pages }) => ({
    label,
    pages: pages.filter((page) => exists(page) && isOffered(page, data)),
  })).filter(({ pages }) => pages.length > 0);
}
