import { defineConfig } from "vitest/config";
import pageConfig from "./vite.config.ts";

export default defineConfig({
  cacheDir: "builds/vitest",
  resolve: pageConfig.resolve,
  test: {
    projects: [
      { extends: true, test: { name: "ui", include: ["ui/**/*.test.{ts,tsx}"] } },
      {
        extends: true,
        test: {
          name: "scenarios",
          include: ["tests/scenarios/**/*.test.ts"],
          globalSetup: ["tests/support/newest-agent.setup.ts"],
          testTimeout: 30_000,
          hookTimeout: 30_000,
          expect: { poll: { timeout: 10_000 } },
        },
      },
    ],
  },
});
