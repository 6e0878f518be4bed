import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import type { Hold, TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";
import { applyConfig, resyncConfig, withholdCatalog } from "../support/sync";

// Windows' tools, the admin server and the credential store can each be slow. Whatever waits on one of them, the window
// goes on: the calls that the page makes meanwhile wait on workers of their own, and a cheap one is answered at once.

const plan = "pro";

/** What the page asks meanwhile: the menu's resync clears the hand-off first, and the pages read the store. */
const callsBehind: [string, object][] = [
  ["clear_handoff", {}],
  ["keychain_get", { key: "active_workspace" }],
  ["get_chatgpt_login", {}],
  ["list_byok_channels", { plan }],
  ["save_byok_channels", { channels: [], plan }],
];

const works = {
  sync: applyConfig,
  resync: resyncConfig,
  "switch back from personal ChatGPT": (app) => app.invoke("set_chatgpt_login", { enabled: false }),
  "new sign-in": (app, company) => app.invoke("save_tokens", company.issueTokens()),
} satisfies Record<string, (app: Headless, company: Company) => Promise<unknown>>;

/** The work asks the tools and the admin server before it takes the session's locks, so the hand-off clears then. */
const dependencies = {
  tools: { hold: (profile) => profile.holdTool("where"), locksFree: true },
  "admin server": { hold: (_profile, company) => company.faults.stall("*"), locksFree: true },
  "credential store": { hold: (profile) => profile.holdStore(), locksFree: false },
} satisfies Record<string, { hold: (profile: TestProfile, company: Company) => Hold; locksFree: boolean }>;

type Work = keyof typeof works;
type Dependency = keyof typeof dependencies;

// A new sign-in asks neither the tools nor the admin server.
const cases: [Work, Dependency][] = [
  ...(["sync", "resync", "switch back from personal ChatGPT"] as const).flatMap((work) =>
    (Object.keys(dependencies) as Dependency[]).map((dependency): [Work, Dependency] => [work, dependency]),
  ),
  ["new sign-in", "credential store"],
];

test.beforeEach(async ({ app, company }) => {
  withholdCatalog(company);
  await app.signIn(company, company.state.workspaces.pro);
  // Confirms the plan for the channel commands. The agent was found at start, before any tool is held.
  await applyConfig(app, company);
  await app.nextEvent("codex-prewarm");
});

for (const [work, dependency] of cases) {
  test(`behind a ${work} that waits on the ${dependency}`, async ({ app, company, profile }) => {
    const { hold, locksFree } = dependencies[dependency];
    const held = hold(profile, company);
    let workDone = false;
    const running = works[work](app, company)
      .catch(() => {})
      .then(() => {
        workDone = true;
      });
    await held.arrived;

    const [cleared, ...reads] = callsBehind.map(([cmd, args]) => app.invoke(cmd, args).catch(() => {}));
    await app.invoke("app_install_status");
    if (locksFree) await cleared;
    expect(workDone).toBe(false);

    held.release();
    await Promise.all([running, cleared, ...reads]);
  });
}
