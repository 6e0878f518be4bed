import type { Page } from "@playwright/test";
import { expectAccessible } from "../support/accessibility";
import { expect, test } from "../support/browser";
import { codexSettings, configFile, withholdCatalog } from "../support/sync";

const MARKUP = '<img src=x onerror="document.title=1">';

test.beforeEach(async ({ signedIn: _, company, profile }) => {
  withholdCatalog(company);
  profile.write(
    configFile,
    `[mcp_servers.${JSON.stringify(MARKUP)}]
command = "<b>npx</b>"
args = ["-y", "<i>pkg</i>"]

[mcp_servers.tarvel_helper]
command = "helper"
`,
  );
});

async function openMcp(page: Page): Promise<void> {
  await page.getByTestId("nav-mcp").click();
  await expect(page.getByTestId("mcp-count")).toBeVisible();
}

/** Types into the add form and sends it. */
async function add(page: Page, name: string, command: string, args: string): Promise<void> {
  await page.getByTestId("mcp-add-name").fill(name);
  await page.getByTestId("mcp-add-command").fill(command);
  await page.getByTestId("mcp-add-args").fill(args);
  await page.getByTestId("mcp-add-submit").click();
}

async function expectAlert(page: Page, text: string): Promise<void> {
  const alert = page.getByRole("alertdialog");
  await expect(alert).toContainText(text);
  await alert.getByRole("button", { name: "Confirm" }).click();
  await expect(alert).toBeHidden();
}

const servers = (profile: Parameters<typeof codexSettings>[0]) => () => codexSettings(profile).mcp_servers ?? {};

test("servers are listed as text, added and removed in config.toml, and stay so", async ({ page, profile }) => {
  await page.goto("/");
  await openMcp(page);
  const markupRow = page.getByTestId(`mcp-row-${MARKUP}`);
  await expect(markupRow).toHaveText(`${MARKUP}<b>npx</b> -y <i>pkg</i>Delete`);
  await expect(markupRow.locator("img, b, i")).toHaveCount(0);
  await expect(page.getByTestId("mcp-row-tarvel_helper")).toHaveText("tarvel_helperTarvel preinstalledhelper");
  const count = Number(await page.getByTestId("mcp-count").textContent());
  await expectAccessible(page);

  await add(page, " files ", " npx ", "-y, @scope/server files");
  await expect(page.getByTestId("mcp-row-files")).toHaveText("filesnpx -y @scope/server filesDelete");
  await expect(page.getByTestId("mcp-add-name")).toHaveValue("");
  expect(servers(profile)().files).toEqual({ command: "npx", args: ["-y", "@scope/server files"] });
  await expect(page.getByTestId("mcp-count")).toHaveText(String(count + 1));

  await page.getByTestId(`mcp-remove-${MARKUP}`).click();
  await expect(markupRow).toBeHidden();
  expect(Object.keys(servers(profile)())).not.toContain(MARKUP);

  await page.getByTestId("nav-overview").click();
  await expect(page.getByText(`${count} MCP configured`)).toBeVisible();
  await page.reload();
  await openMcp(page);
  await expect(page.getByTestId("mcp-row-files")).toBeVisible();
  await expect(markupRow).toBeHidden();
  await expect(page.getByTestId("mcp-count")).toHaveText(String(count));
});

test("the first apply adds the automation server, which the overview counts and the page keeps", async ({
  page,
  app,
}) => {
  await page.goto("/");
  await app.nextEvent("config-applied");
  await expect(page.getByText("3 MCP configured")).toBeVisible();
  await openMcp(page);
  await expect(page.getByTestId("mcp-row-tarvel-automation")).toContainText("tarvel-automationTarvel preinstalled");
  await expect(page.getByTestId("mcp-remove-tarvel-automation")).toHaveCount(0);
  await expect(page.getByTestId("mcp-count")).toHaveText("3");
});

test("a refused change says why, and keeps what was typed", async ({ page, profile }) => {
  await page.goto("/");
  await openMcp(page);

  await add(page, "  ", "npx", "");
  await expectAlert(page, "name / command are required");
  await add(page, "bad name", "npx", "-y");
  await expectAlert(page, "Add failed: name 仅允许字母/数字/下划线/连字符");
  await expect(page.getByTestId("mcp-add-name")).toHaveValue("bad name");
  await add(page, "tarvel_mine", "npx", "");
  await expectAlert(page, "Add failed: tarvel_ 前缀为 tarvel 预装保留");
  await expect(page.getByTestId("mcp-remove-tarvel_helper")).toHaveCount(0);

  profile.write(configFile, profile.read(configFile).replace(/\[mcp_servers\."<img[^\n]*\n[^[]*/, ""));
  await page.getByTestId(`mcp-remove-${MARKUP}`).click();
  await expectAlert(page, `Delete failed: 未找到 MCP「${MARKUP}」`);
});
