import { test as base } from "@playwright/test";
import { type Company, startCompany } from "../../dev/company/company";
import { Headless } from "./headless";
import { createTestProfile, type TestProfile } from "./profile";
import { WebView } from "./web-view";

export { expect } from "@playwright/test";

interface Fixtures {
  /** Added to the application's environment; set it with `test.use`. */
  appEnv: NodeJS.ProcessEnv;
  company: Company;
  profile: TestProfile;
  app: Headless;
  /** `app`, signed in to the company's team workspace. */
  signedIn: Headless;
  webView: WebView;
}

/** Gives each test its own company, profile and application. `page` is its web view: open it with `page.goto("/")`. */
export const test = base.extend<Fixtures>({
  appEnv: [{}, { option: true }],
  // biome-ignore lint/correctness/noEmptyPattern: the runner reads a fixture's needs from this pattern
  company: async ({}, use) => {
    const company = await startCompany();
    await use(company);
    await company.stop();
  },
  profile: async ({ company }, use) => {
    const profile = createTestProfile(company.url);
    await use(profile);
    await profile.remove();
  },
  app: async ({ profile, appEnv }, use, testInfo) => {
    const app = new Headless(profile, { env: appEnv });
    await use(app);
    if (testInfo.status !== testInfo.expectedStatus) await testInfo.attach("stderr", { body: app.stderr });
    await app.stop();
  },
  signedIn: async ({ app, company }, use) => {
    await app.signIn(company);
    await use(app);
  },
  webView: [
    async ({ page, app, company }, use) => {
      await use(await WebView.attach(page, app, company.url));
      await page.context().unrouteAll({ behavior: "ignoreErrors" });
    },
    { auto: true },
  ],
});
