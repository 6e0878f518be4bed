import { type ComponentType, lazy } from "react";
import type { PageKey, PageProps } from "@/spine/shell/navigation";
import OverviewPage from "./overview/overview-page";

/** The overview opens first and comes with the shell. Every other page is loaded when it is first shown. */
export const PAGE_MAP: Partial<Record<PageKey, ComponentType<PageProps>>> = {
  overview: OverviewPage,
  models: lazy(() => import("./models/models-page")),
  memory: lazy(() => import("./memory/memory-page")),
  voice: lazy(() => import("./voice/voice-page")),
  remote: lazy(() => import("./remote/remote-page")),
  history: lazy(() => import("./history/history-page")),
  activity: lazy(() => import("./activity/activity-page")),
  software: lazy(() => import("./software/software-page")),
  skills: lazy(() => import("./skills/skills-page")),
  market: lazy(() => import("./market/market-page")),
  mcp: lazy(() => import("./mcp/mcp-page")),
  usage: lazy(() => import("./usage/usage-page")),
  team: lazy(() => import("./team/team-page")),
  preference: lazy(() => import("./preference/preference-page")),
};
