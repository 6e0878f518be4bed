import type { Company } from "../../dev/company/company";
import type { Headless } from "../support/headless";
import type { Hold, TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";
import { applyConfig, resyncConfig, withholdCatalog } from "../support/sync";

// Windows' tools, the admin server and the credential store can each be slow. Whatever waits on one of them, the window
// goes on: the calls that the page makes meanwhile wait on workers of their own, and a cheap one that needs none of
// them is answered at once.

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
  "ChatGPT choice stored": (app) => app.invoke("keychain_set", { key: "chatgpt_login_mode", value: "0" }),
} satisfies Record<string, (app: Headless, company: Company) => Promise<unknown>>;

const dependencies = {
  tools: (profile) => profile.holdTool("where"),
  "admin server": (_profile, company) => company.faults.stall("*"),
  "credential store": (profile) => profile.holdStore(),
} satisfies Record<string, (profile: TestProfile, company: Company) => Hold>;

type Work = keyof typeof works;
type Dependency = keyof typeof dependencies;

// A new sign-in and a stored ChatGPT choice ask neither the tools nor the admin server.
const cases: [Work, Dependency][] = [
  ...(["sync", "resync", "switch back from personal ChatGPT"] as const).flatMap((work) =>
    (Object.keys(dependencies) as Dependency[]).map((dependency): [Work, Dependency] => [work, dependency]),
  ),
  ["new sign-in", "credential store"],
  ["ChatGPT choice stored", "credential store"],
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
    const held = dependencies[dependency](profile, company);
    let workDone = false;
    const running = works[work](app, company)
      .catch(() => {})
      .then(() => {
        workDone = true;
      });
    await held.arrived;

    const [cleared, ...reads] = callsBehind.map(([cmd, args]) => app.invoke(cmd, args).catch(() => {}));
    await app.invoke("app_install_status");
    await cleared;
    expect(workDone).toBe(false);

    held.release();
    await Promise.all([running, cleared, ...reads]);
  });
}

// The phone remote's start restarts Codex where its debugging port is closed: it looks for the app outside the Store
// first, and then for the Store's.
for (const tool of ["where", "powershell"] as const) {
  test(`the remote's status and stop answer while its start waits on ${tool}`, async ({ app, profile }) => {
    const held = profile.holdTool(tool);
    const starting = app.invoke("bridge_start").catch(() => {});
    await held.arrived;

    expect(await app.invoke("bridge_status")).toMatchObject({ running: false });
    expect(await app.invoke("bridge_stop")).toMatchObject({ running: false });
    held.release();
    await starting;
  });
}
