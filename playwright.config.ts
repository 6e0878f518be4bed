import { defineConfig, devices } from "@playwright/test";
import { chromiumPath } from "./tests/support/chromium";
import { pageOrigin } from "./tests/support/web-view";

export default defineConfig({
  testDir: "tests/browser",
  outputDir: "builds/playwright",
  globalSetup: "tests/support/newest-agent.setup.ts",
  fullyParallel: true,
  workers: 2,
  forbidOnly: Boolean(process.env.CI),
  reporter: "list",
  expect: { timeout: 10_000 },
  use: {
    baseURL: pageOrigin,
    // What WebView2 on Windows reports, at the size of the main window.
    userAgent: devices["Desktop Edge"].userAgent,
    viewport: { width: 960, height: 640 },
    // Chromium counts a page served by the test as public, and asks before it may reach the company on loopback.
    permissions: ["local-network-access"],
    screenshot: "only-on-failure",
    launchOptions: { executablePath: chromiumPath(), args: ["--no-proxy-server"] },
  },
});
