import type { Company } from "../../dev/company/company";
import type { Workspace } from "../../dev/company/state";
import type { Headless } from "../support/headless";
import type { TestProfile } from "../support/profile";
import { expect, test } from "../support/scenario";
import { applyConfig, byokChannel, codexSettings, configFile, withholdCatalog } from "../support/sync";

// The page's quick choices, each sent before the one before it has been answered, while the admin server takes up to
// 200 ms over each request. However the answers cross, the last choice sent is the one in force, and the last answer
// says so.

const attempts = 20;
const plan = "pro";
const forcedLogin = { loginMethod: "email-magic-link" };

/** A choice: how the page sends it, and what is in force afterwards when it was the last one sent. */
interface Choice {
  name: string;
  send: () => Promise<unknown>;
  /** What `inForce` reads when this choice was the last one sent. */
  leaves: unknown;
}

interface Crossing {
  /** Puts things back as they were before an attempt. */
  reset?: () => Promise<void>;
  inForce: () => Promise<unknown>;
  /** Each sent in its order, without waiting for an answer in between; the attempts take them in turn. */
  orders: Choice[][];
}

/** Sends the choices of each order at once, and checks the state and the last answer. */
async function cross({ reset, inForce, orders }: Crossing) {
  for (let attempt = 0; attempt < attempts; attempt++) {
    const sent = orders[attempt % orders.length] as Choice[];
    await reset?.();
    const answers: { name: string; error?: string }[] = [];
    await Promise.all(
      sent.map(({ name, send }) =>
        send().then(
          () => answers.push({ name }),
          (failure: Error) => answers.push({ name, error: failure.message }),
        ),
      ),
    );
    const last = sent.at(-1) as Choice;
    const lastAnswer = answers.at(-1);
    expect(lastAnswer?.name, `attempt ${attempt}: the last answer`).toBe(last.name);
    expect(lastAnswer?.error, `attempt ${attempt}`).toBeUndefined();
    expect(await inForce(), `attempt ${attempt}: ${sent.map(({ name }) => name).join(", then ")}`).toEqual(last.leaves);
  }
}

/** Whether personal ChatGPT is chosen, and whether `config.toml` points Codex at the company. */
async function loginMode(app: Headless, profile: TestProfile) {
  const managed = profile.exists(configFile) && codexSettings(profile).model_provider === "tarvel";
  return { personalChatgpt: await app.invoke("get_chatgpt_login"), managed };
}

/** As the page enters a workspace: the admin server hears of the choice, then the store keeps it. */
async function enter(app: Headless, company: Company, { id }: Workspace) {
  await app.invoke("select_workspace", { adminUrl: company.url, workspaceId: id, remember: false });
  await app.invoke("keychain_set", { key: "active_workspace", value: id });
}

test.beforeEach(async ({ app, company }) => {
  withholdCatalog(company);
  await app.signIn(company, company.state.workspaces.pro);
  // Confirms the plan for the channel commands.
  await applyConfig(app, company);
  company.faults.shuffle("*", { upToMs: 200 });
});

test("the ChatGPT switch flipped twice stays as it was flipped last", { timeout: 120_000 }, async ({
  app,
  profile,
}) => {
  const flip = (enabled: boolean) => () => app.invoke("set_chatgpt_login", { enabled });
  const on = { name: "on", send: flip(true), leaves: { personalChatgpt: true, managed: false } };
  const off = { name: "off", send: flip(false), leaves: { personalChatgpt: false, managed: true } };
  await cross({
    inForce: () => loginMode(app, profile),
    orders: [
      [on, off],
      [off, on],
    ],
  });
});

test("personal ChatGPT is decided by the policy of the workspace in force when it is chosen", {
  timeout: 120_000,
}, async ({ app, company, profile }) => {
  const { pro: allows, team: forbids } = company.state.workspaces;
  forbids.policy = forcedLogin;
  const inForce = async () => ({
    ...(await loginMode(app, profile)),
    stored: (await app.invoke("keychain_get", { key: "active_workspace" })) as string,
    onServer: company.state.activeWorkspace.id,
  });
  const refused = { personalChatgpt: false, managed: true, stored: forbids.id, onServer: forbids.id };
  const personal = { name: "personal ChatGPT", send: () => app.invoke("set_chatgpt_login", { enabled: true }) };
  const move = { name: "another workspace", send: () => enter(app, company, forbids), leaves: refused };
  await cross({
    reset: async () => {
      await enter(app, company, allows);
      await app.invoke("set_chatgpt_login", { enabled: false });
    },
    inForce,
    // The page enters a workspace in two steps, the second once the first is answered: a choice sent in between
    // would come before the second.
    orders: [[{ ...personal, leaves: refused }, move]],
  });
});

test("a key applied and withdrawn at once is neither stored nor written", { timeout: 120_000 }, async ({
  app,
  profile,
}) => {
  const inForce = async () => ({
    stored: ((await app.invoke("list_byok_channels", { plan })) as { api_key: string }[]).map((c) => c.api_key),
    written: profile.read(configFile).includes("my-key"),
  });
  const apply = (channels: object[]) => () => app.invoke("apply_byok_channels", { channels, plan });
  const applied = { name: "applied", send: apply([byokChannel()]), leaves: { stored: ["my-key"], written: true } };
  const withdrawn = { name: "withdrawn", send: apply([]), leaves: { stored: [], written: false } };
  await cross({
    inForce,
    orders: [
      [applied, withdrawn],
      [withdrawn, applied],
    ],
  });
});

test("of two lists of channels saved at once the last is stored", { timeout: 60_000 }, async ({ app }) => {
  const save = (key: string) => () =>
    app.invoke("save_byok_channels", { channels: [byokChannel({ api_key: key })], plan });
  const stored = async () =>
    ((await app.invoke("list_byok_channels", { plan })) as { api_key: string }[]).map((c) => c.api_key);
  const first = { name: "first", send: save("first-key"), leaves: ["first-key"] };
  const second = { name: "second", send: save("second-key"), leaves: ["second-key"] };
  await cross({
    inForce: stored,
    orders: [
      [first, second],
      [second, first],
    ],
  });
});
