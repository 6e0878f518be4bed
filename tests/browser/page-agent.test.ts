import { existsSync, readFileSync } from "node:fs";
import { offlineEnv } from "../../dev/agent";
import { expect, test } from "../support/browser";

test.use({ appEnv: offlineEnv });

test("the page runs its own agent in a private home from sign-in to sign-out", async ({
  page,
  app,
  webView,
  company,
  profile,
}) => {
  const sent = (method: string) =>
    webView.callsOf("plugin:shell|stdin_write").filter(({ text }) => JSON.parse(String(text)).method === method);

  /** Gives the agent's folder under /proc, once the agent has answered the handshake. */
  const signIn = async () => {
    const earlier = sent("initialized").length;
    await expect(page.locator('[data-tarvel-ui-ready="login"]')).toBeVisible();
    await app.openLink(company.signInLink());
    await expect.poll(() => sent("initialized").length, { timeout: 20_000 }).toBe(earlier + 1);
    return `/proc/${sent("initialized").at(-1)?.pid}`;
  };

  company.state.memberOf = [company.state.activeWorkspace];
  webView.allowAgent();
  await page.goto("/");
  const agent = await signIn();
  const home = readFileSync(`${agent}/environ`, "utf8").match(/(?<=\0CODEX_HOME=)[^\0]+/)?.[0];
  expect(home).toMatch(new RegExp(`^${profile.env.TMPDIR}/.*wx$`));
  expect(readFileSync(`${agent}/cmdline`, "utf8")).toContain("codex\0app-server\0--stdio");
  expect(existsSync(`${home}/packages/standalone/current/codex-code-mode-host`)).toBe(true);

  await page.getByTestId("account-footer").click();
  await page.getByTestId("logout").click();
  await expect.poll(() => existsSync(agent)).toBe(false);

  // The next sign-in finds the programs in place, and a reload leaves no agent of the old document behind.
  const nextAgent = await signIn();
  expect(webView.callsOf("plugin:fs|copy_file")).toHaveLength(2);
  await page.reload();
  await expect.poll(() => existsSync(nextAgent)).toBe(false);
});
