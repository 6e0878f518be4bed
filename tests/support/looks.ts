import type { Page } from "@playwright/test";
import { expectAccessible } from "./accessibility";
import { test } from "./browser";

const usual = { width: 960, height: 640 };
const smallest = { width: 720, height: 480 };

/** Both languages in both themes, each language once at the usual size of the window and once at its smallest. */
export const looks = [
  { locale: "en-GB", colorScheme: "light", viewport: smallest },
  { locale: "en-GB", colorScheme: "dark", viewport: usual },
  { locale: "zh-CN", colorScheme: "light", viewport: usual },
  { locale: "zh-CN", colorScheme: "dark", viewport: smallest },
] as const;

/** Checks the screen for accessibility, and leaves a picture of it in the test's output folder for a person. */
export async function reviewScreen(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: test.info().outputPath(`${name}.png`), animations: "disabled" });
  await expectAccessible(page);
}
