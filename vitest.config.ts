import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

export default defineConfig({
  cacheDir: "builds/vitest",
  resolve: { alias: { "@": fileURLToPath(new URL("ui", import.meta.url)) } },
  test: {
    projects: [
      { extends: true, test: { name: "ui", include: ["ui/**/*.test.{ts,tsx}"] } },
      {
        extends: true,
        test: {
          name: "scenarios",
          include: ["tests/scenarios/**/*.test.ts"],
          testTimeout: 30_000,
          hookTimeout: 30_000,
          expect: { poll: { timeout: 10_000 } },
        },
      },
    ],
  },
});
