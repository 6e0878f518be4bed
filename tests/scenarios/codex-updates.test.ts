import { delimiter, dirname } from "node:path";
import { expect, test } from "../support/scenario";

const installed = "26.527.31326";
const manifestRoute = "GET /api/v1/codex/manifest";

test("the package manager's heading names the latest version", async ({ profile, startApp }) => {
  const answerWith = (output: string) => profile.windows.installScript("brew", `printf '${output}'`);
  const folder = dirname(answerWith("==> codex-app: 26.600.1, (auto_updates)\\n"));
  const app = startApp({ env: { PATH: folder + delimiter + profile.env.PATH } });
  expect(await app.invokeWithResult("codex_check_update")).toEqual({
    installed,
    latest: "26.600.1",
    update_available: true,
  });

  const unknown = { installed, latest: null, update_available: false };
  answerWith("==> codex-app: latest\\n99.0\\n");
  expect(await app.invokeWithResult("codex_check_update")).toEqual(unknown);
  profile.windows.installScript("brew", "echo 99.0; exit 1");
  expect(await app.invokeWithResult("codex_check_update")).toEqual(unknown);
});

test("the mirror's manifest says what is newest and where to get it", async ({ app, company, profile }) => {
  const check = () => app.invoke("codex_mirror_update_check", { adminUrl: `${company.url}//` });
  const official = "https://codex.example/download";
  expect(await check()).toEqual({
    installed,
    latest: "26.601.10000",
    update_available: true,
    download_url: expect.stringMatching(/^http:\/\/127\.0\.0\.1.*\w\/codex\/26\.601\.10000\.msix$/),
    official_url: official,
    mirror_available: true,
    platform: "win-x64",
  });

  company.state.codexMirrorAvailable = false;
  company.state.latestCodexVersion = `${installed}.0`;
  expect(await check()).toMatchObject({ update_available: false, download_url: official });

  profile.windows.removeStoreApp();
  await app.invoke("redetect_codex");
  company.faults.answer(manifestRoute, '{"mirror":{"available":true},"platforms":[]}');
  expect(await check()).toMatchObject({ installed: null, latest: null, download_url: null, mirror_available: true });
});

test("a manifest that cannot be had or read is an error", async ({ app, company }) => {
  const check = () => app.invoke("codex_mirror_update_check", { adminUrl: company.url });
  company.faults.fail(manifestRoute, 503, { once: true });
  await expect(check()).rejects.toThrow(/^拉 Codex manifest 失败: .*503/);
  company.faults.answer(manifestRoute, "<html>");
  await expect(check()).rejects.toThrow(/^解析 manifest 失败: /);
});
