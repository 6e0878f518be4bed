import { test as base } from "vitest";
import { type Company, startCompany } from "../../dev/company/company";
import { Headless, type HeadlessOptions } from "./headless";
import { createTestProfile, type TestProfile } from "./profile";

export { describe, expect } from "vitest";

interface Fixtures {
  company: Company;
  profile: TestProfile;
  /** Starts the application, for a test that first prepares the profile or needs options. It is stopped afterwards. */
  startApp: (options?: HeadlessOptions) => Headless;
  app: Headless;
  /** `app`, signed in to the company's team workspace. */
  signedIn: Headless;
}

/** Gives each test its own company, profile and application, as far as it names them. */
export const test = base.extend<Fixtures>({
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
  startApp: async ({ profile, onTestFailed }, use) => {
    const apps: Headless[] = [];
    onTestFailed(() => console.error(apps.map((app) => app.stderr).join("\n")));
    await use((options) => {
      const app = new Headless(profile, options);
      apps.push(app);
      return app;
    });
    await Promise.all(apps.map((app) => app.stop()));
  },
  app: ({ startApp }, use) => use(startApp()),
  signedIn: async ({ app, company }, use) => {
    await app.signIn(company);
    await use(app);
  },
});
