import type { Page, Route } from "@playwright/test";
import { builtInOrigin } from "../../dev/company/addresses";
import { CommandError, type Headless, type HeadlessLine } from "./headless";

/** The origin under which WebView2 shows the application's assets. */
export const pageOrigin = "http://tarvel.localhost";

export interface PageCall {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

declare global {
  interface Window {
    postToHost(text: string): Promise<void>;
    receiveFromHost(data: unknown): void;
  }
}

const FOLDER_LOOKUP = "plugin:path|resolve_directory";

/** Runs in the page: the part of WebView2's `chrome.webview` that the bridge uses, on Windows. */
const imitateWebView = `{
  const webview = Object.assign(new EventTarget(), { postMessage: (text) => void window.postToHost(text) });
  window.receiveFromHost = (data) => webview.dispatchEvent(new MessageEvent("message", { data }));
  window.chrome = Object.assign(window.chrome ?? {}, { webview });
  Object.defineProperty(navigator, "platform", { value: "Win32" });
}`;

/** Makes a Chromium page the web view of a running `tarvel-headless`. */
export class WebView {
  /** The calls that the page has made, oldest first. */
  readonly calls: PageCall[] = [];
  readonly #intercepted = new Map<string, (args: PageCall["args"]) => unknown>();

  private constructor(
    private readonly page: Page,
    private readonly app: Headless,
    private readonly companyUrl: string,
  ) {}

  /** The page has the built-in company address compiled in; whatever it sends there goes to `companyUrl`. */
  static async attach(page: Page, app: Headless, companyUrl: string): Promise<WebView> {
    const view = new WebView(page, app, companyUrl);
    // The page's own agent begins by copying 300 MB into this folder, so only a test that asks for the agent gets it.
    view.intercept(FOLDER_LOOKUP, () => Promise.reject("no agent in this test"));
    await page.exposeBinding("postToHost", ({ frame }, text: string) => view.#forward(text, frame.url()));
    await page.addInitScript(`${imitateWebView}\n${await app.invoke<string>("headless|init_script")}`);
    await page.route(`${pageOrigin}/**`, (route) => view.#serveAsset(route));
    await page
      .context()
      .route(`${builtInOrigin}/**`, (route) => route.continue({ url: view.#redirected(route.request().url()) }));
    page.on("load", () => view.#reportLoad("finished"));
    app.onLine((line) => view.deliver(line));
    return view;
  }

  /** The arguments of each call of `cmd` that the page has made. */
  callsOf(cmd: string): PageCall["args"][] {
    return this.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
  }

  /** Answers `cmd` in the application's place, for what cannot happen here. What `answer` throws is the rejection. */
  intercept(cmd: string, answer: (args: PageCall["args"]) => unknown): void {
    this.#intercepted.set(cmd, answer);
  }

  /** Lets the signed-in page start its own Codex app server. Start the application with `offlineEnv` for that. */
  allowAgent(): void {
    this.#intercepted.delete(FOLDER_LOOKUP);
  }

  /** Hands the page a line as if the application had written it. */
  deliver(line: HeadlessLine): void {
    if (line.window !== undefined || line.opened !== undefined) return;
    // As in WebView2, a message for a document that is gone is lost.
    this.page.evaluate(line.script ?? `window.receiveFromHost(${JSON.stringify(line)})`).catch(() => {});
  }

  async #forward(text: string, frameUrl: string): Promise<void> {
    const call: PageCall = JSON.parse(text);
    this.calls.push(call);
    if (typeof call.args.adminUrl === "string") call.args.adminUrl = this.#redirected(call.args.adminUrl);

    const answer = this.#intercepted.get(call.cmd);
    if (!answer) {
      const { origin } = new URL(frameUrl);
      return this.app.send(origin === pageOrigin ? call : { ...call, origin });
    }
    try {
      this.deliver({ id: call.id, ok: true, value: (await answer(call.args)) ?? null });
    } catch (error) {
      // A rejection of the program itself reaches the page as the program sent it.
      const sent = error instanceof CommandError ? error.value : error instanceof Error ? error.message : error;
      this.deliver({ id: call.id, ok: false, error: sent });
    }
  }

  async #serveAsset(route: Route): Promise<void> {
    if (route.request().isNavigationRequest()) this.#reportLoad("started");
    const path = new URL(route.request().url()).pathname;
    const asset = await this.app.invoke<{ mime: string; base64: string }>("headless|asset", { path }).catch(() => null);
    await route.fulfill(
      asset ? { contentType: asset.mime, body: Buffer.from(asset.base64, "base64") } : { status: 404 },
    );
  }

  #reportLoad(stage: "started" | "finished"): void {
    // An application that has crashed is reported when it is stopped.
    this.app.invoke("headless|page_load", { stage }).catch(() => {});
  }

  #redirected(url: string): string {
    return url.replace(builtInOrigin, this.companyUrl);
  }
}
