// Long lists must not make the history page sluggish: each action is timed in a full page against a small one.
import { chromium, type Page } from "@playwright/test";
import { startCompany } from "../dev/company/company";
import { chromiumPath } from "../tests/support/chromium";
import { writeConversation } from "../tests/support/conversations";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { pageOrigin, WebView } from "../tests/support/web-view";
import { medianTimes, report } from "./report";

const company = await startCompany();
const browser = await chromium.launch({ executablePath: chromiumPath() });

async function openHistory(conversations: number, messages: number) {
  const profile = createTestProfile(company.url);
  for (let n = 1; n < conversations; n++) writeConversation(profile, { id: `short-${n}`, messages: [`Question ${n}`] });
  const texts = Array.from({ length: messages }, (_, n) => `Message ${n}. ${"Some words of a reply. ".repeat(20)}`);
  writeConversation(profile, { id: "long", messages: texts, time: "2026-04-01T10:00:00Z" });

  const app = new Headless(profile);
  await app.signIn(company);
  const page = await browser.newPage({ viewport: { width: 960, height: 640 } });
  await WebView.attach(page, app, company.url);
  await page.goto(pageOrigin);
  await page.getByTestId("nav-history").click();
  return {
    page,
    close: () =>
      page
        .close()
        .then(() => app.stop())
        .then(profile.remove),
  };
}

const painted = (page: Page) => page.evaluate("new Promise((done) => requestAnimationFrame(() => setTimeout(done)))");

/** Hides nearly every row, and brings them all back. */
async function search(page: Page): Promise<void> {
  for (const text of ["message", ""]) {
    await page.getByTestId("history-search").fill(text);
    await painted(page);
  }
}

async function readConversation(page: Page): Promise<void> {
  await page.getByTestId("history-session-open").first().click();
  await page.waitForFunction('document.querySelector("main li")');
  await painted(page);
  await page.getByTestId("history-back").click();
}

const [small, full] = [await openHistory(50, 200), await openHistory(500, 2000)];
const searching = await medianTimes({ small: () => search(small.page), full: () => search(full.page) });
report("searching 500 conversations against 50", searching.full, searching.small, 5);
const reading = await medianTimes({
  small: () => readConversation(small.page),
  full: () => readConversation(full.page),
});
report("opening and leaving 2,000 messages against 200", reading.full, reading.small, 5);

await Promise.all([small.close(), full.close()]);
await browser.close();
await company.stop();
