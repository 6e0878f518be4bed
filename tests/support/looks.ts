import type { Page } from "@playwright/test";
import { expectAccessible } from "./accessibility";
import { expect, test } from "./browser";

const usual = { width: 960, height: 640 };
const smallest = { width: 720, height: 480 };

/** Both languages in both themes, each language once at the usual size of the window and once at its smallest. */
export const looks = [
  { locale: "en-GB", colorScheme: "light", viewport: smallest },
  { locale: "en-GB", colorScheme: "dark", viewport: usual },
  { locale: "zh-CN", colorScheme: "light", viewport: usual },
  { locale: "zh-CN", colorScheme: "dark", viewport: smallest },
] as const;

/** What scrolls sideways: the page, or a part of it that was meant to scroll only up and down, pushed by a child. */
function sidewaysScrolls(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [document.documentElement, ...document.querySelectorAll<HTMLElement>("body *")]
      .filter((element) => element.scrollWidth > element.clientWidth + 1 && element.clientWidth > 0)
      .filter(
        (element) => element === document.documentElement || /auto|scroll/.test(getComputedStyle(element).overflowX),
      )
      .map((element) => `${element.tagName.toLowerCase()} "${element.textContent?.slice(0, 40)}"`),
  );
}

/**
 * Checks the screen for accessibility and for anything that pushes it sideways, and leaves a picture of it in the
 * test's output folder for a person.
 */
export async function reviewScreen(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: test.info().outputPath(`${name}.png`), animations: "disabled" });
  expect(await sidewaysScrolls(page), name).toEqual([]);
  await expectAccessible(page);
}
