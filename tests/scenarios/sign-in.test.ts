import type { Workspace } from "../../dev/company/state";
import type { Headless } from "../support/headless";
import { describe, expect, test } from "../support/scenario";

const refreshRoute = "POST /api/v1/auth/refresh";
const sessionChanged = "会话已变化，已丢弃过期的 refresh 响应";

const stored = (app: Headless, key: string) => app.invoke<string | null>("keychain_get", { key });
const storedTokens = async (app: Headless) => ({
  access: await stored(app, "access_token"),
  refresh: await stored(app, "refresh_token"),
});

test("signing in and out changes who is signed in, and that is never a token", async ({ app, company }) => {
  expect(await app.invokeWithResult("get_logged_in_user")).toBeNull();
  await app.invoke("keychain_set", { key: "user_id", value: "ada" });
  expect(await app.invokeWithResult("get_logged_in_user")).toBe("ada");

  await app.signIn(company);
  expect(await app.invokeWithResult("get_logged_in_user")).toBe("signed-in");

  for (const key of ["access_token", "refresh_token", "user_id"]) await app.invoke("keychain_delete", { key });
  expect(await app.invokeWithResult("get_logged_in_user")).toBeNull();
  await expect(app.invokeWithResult("me_profile", { adminUrl: company.url })).rejects.toThrow(/^未登录$/);
  expect(company.requestsTo("/api/v1/me")).toEqual([]);
});

test("the credential store rejects with a record, and a wrong call with a text", async ({ app }) => {
  await expect(app.invoke("keychain_get", { key: "k".repeat(514) })).rejects.toMatchObject({
    value: { message: "Attribute 'user' is longer than platform limit of 513 chars" },
  });
  await expect(app.invoke("save_tokens", { access: "a" })).rejects.toThrow(/^invalid argument `refresh`/);
});

test("the device keeps one id, and is named after the computer", async ({ startApp }) => {
  const app = startApp({ env: { COMPUTERNAME: " DESK-7 " } });
  const identity = await app.invoke("device_identity");
  expect(identity).toEqual({ device_id: await stored(app, "device_id"), device_name: "DESK-7" });
  expect(await app.invoke("device_identity")).toEqual(identity);
});

describe("an expired access token", () => {
  test("is refreshed once, and the request repeated with the new one", async ({ app, company }) => {
    const old = await app.signIn(company);
    company.expireAccessTokens();
    await app.invokeWithResult("me_profile", { adminUrl: `${company.url}//` });

    const renewed = await storedTokens(app);
    expect(company.state.sessions).toMatchObject([renewed]);
    expect(company.requests.map(({ path, headers }) => [path, headers.authorization])).toEqual([
      ["/api/v1/me", `Bearer ${old.access}`],
      ["/api/v1/auth/refresh", undefined],
      ["/api/v1/me", `Bearer ${renewed.access}`],
    ]);
    expect(company.requestsTo(refreshRoute)).toMatchObject([
      {
        headers: { "content-type": "application/json", "x-device-id": await stored(app, "device_id") },
        body: `{"refresh":"${old.refresh}"}`,
      },
    ]);
  });

  test("without a refresh token asks for a new sign-in", async ({ signedIn: app, company }) => {
    await app.invoke("keychain_delete", { key: "refresh_token" });
    company.expireAccessTokens();
    await expect(app.invokeWithResult("me_profile", { adminUrl: company.url })).rejects.toThrow(
      "access 过期且无 refresh，请重新登录",
    );
    expect(company.requestsTo(refreshRoute)).toEqual([]);
  });

  test("costs no credential when the refresh goes wrong, and no error quotes one", async ({ app, company }) => {
    const tokens = await app.signIn(company);
    const { faults, url } = company;
    company.expireAccessTokens();
    const cases = [
      [() => faults.fail(refreshRoute, 500), /^refresh 失败（请重新登录）: .*refresh: status code 500$/],
      [() => faults.answer(refreshRoute, `{"access":"${tokens.access}`), /^refresh 响应解析失败: invalid JSON/],
      [
        () => faults.answer(refreshRoute, { access: "a" }),
        /^refresh 响应解析失败: missing field `refresh` at line 1 column \d+$/,
      ],
      [() => faults.answer(refreshRoute, { access: "a", refresh: 7 }), /^refresh 响应解析失败: .*invalid type/],
      [() => faults.drop(refreshRoute, { at: "start" }), /^refresh 失败（请重新登录）: /],
    ] as const;
    for (const [inject, error] of cases) {
      const fault = inject();
      await expect(app.invokeWithResult("list_workspaces", { adminUrl: url })).rejects.toThrow(error);
      fault.release();
    }
    expect(JSON.stringify(app.lines) + app.stderr).not.toMatch(new RegExp(`${tokens.access}|${tokens.refresh}`));
    expect(await storedTokens(app)).toEqual(tokens);
  });
});

test("a revoked session signs out, and tells the page and the activity log", async ({ app, company, profile }) => {
  const tokens = await app.signIn(company);
  company.revokeSessions();
  await expect(app.invokeWithResult("list_workspaces", { adminUrl: company.url })).rejects.toThrow(
    "SESSION_REVOKED：登录已在服务器端撤销，本机已自动登出，请重新登录",
  );

  expect(app.events("session-revoked")).toEqual([{ reason: "refresh-revoked" }]);
  expect(await storedTokens(app)).toEqual({ access: null, refresh: null });
  expect(await stored(app, "active_workspace")).toBe(company.state.activeWorkspace.id);
  const log = profile.read(".codex/tarvel-activity.jsonl");
  const events = log.split("\n").flatMap((line) => (line ? [JSON.parse(line)] : []));
  expect(events.filter(({ type }) => type === "auth.session")).toMatchObject([
    { status: "ok", payload: { source: "refresh-revoked" } },
  ]);
  expect(log + app.stderr).not.toMatch(new RegExp(`${tokens.access}|${tokens.refresh}`));
});

for (const answer of ["new tokens", "a revocation"]) {
  test(`a refresh answered with ${answer} after a new sign-in is dropped`, async ({ signedIn: app, company }) => {
    if (answer === "new tokens") company.expireAccessTokens();
    else company.revokeSessions();
    const refresh = company.faults.stall(refreshRoute);
    const listing = app.invokeWithResult("list_workspaces", { adminUrl: company.url });
    await refresh.arrived;

    const newer = await app.signIn(company);
    refresh.release();

    await expect(listing).rejects.toThrow(sessionChanged);
    expect(await storedTokens(app)).toEqual(newer);
    expect(app.events("session-revoked")).toEqual([]);
  });
}

test("of two quick workspace choices the last is in force, on the admin server and here", async ({
  signedIn: app,
  company,
}) => {
  const { team, pro } = company.state.workspaces;
  company.faults.shuffle("POST /api/v1/me/workspace/select");
  // As the page enters a workspace: the server hears of the choice first.
  const enter = async ({ id }: Workspace) => {
    await app.invoke("select_workspace", { adminUrl: company.url, workspaceId: id, remember: false });
    await app.invoke("keychain_set", { key: "active_workspace", value: id });
    return id;
  };
  for (let attempt = 0; attempt < 20; attempt++) {
    const [first, last] = attempt % 2 ? [team, pro] : [pro, team];
    const answered: string[] = [];
    await Promise.all([enter(first), enter(last)].map((choice) => choice.then((id) => answered.push(id))));
    const inForce = [answered.at(-1), company.state.activeWorkspace.id, await stored(app, "active_workspace")];
    expect(inForce, `attempt ${attempt}`).toEqual([last.id, last.id, last.id]);
  }
});

test("the acceptance mode of the models page is signed in without a server", async ({ startApp, company }) => {
  const app = startApp({ env: { TARVEL_MODELS_INTERACTION_MODE: "control" } });
  const args = { adminUrl: company.url };
  const workspace = { id: "models-acceptance-workspace" };
  expect(await app.invokeWithResult("get_logged_in_user")).toBe("controlled-models-user");
  expect(await app.invokeWithResult("list_workspaces", args)).toMatchObject({ workspaces: [workspace] });
  expect(JSON.parse(await app.invokeWithResult("me_profile", args))).toMatchObject({ plan: "pro", workspace });
  expect(company.requests).toEqual([]);
});
