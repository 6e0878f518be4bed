/**
 * Runs the rest of the page's script, which draws the first screen. The build names its file in a preload link of
 * `index.html`, so that the web view fetches and reads it while the entry runs. A script element then runs it rather
 * than an import, because the element holds the page's load event until the script has run: at that event the web view
 * lays out what the page shows, and without the hold that is the start-up placeholder, while the script is still being
 * read. The development server names no file, and there the page imports it.
 */
export function runPageScript(importScript: () => Promise<unknown>): void {
  const named = document.querySelector<HTMLLinkElement>("link[data-page-script]");
  if (!named) {
    void importScript();
    return;
  }
  const script = document.createElement("script");
  script.type = "module";
  script.src = named.href;
  // The start-up placeholder stays, and the failure is reported as an uncaught error would be.
  script.addEventListener("error", () => reportError(new Error(`The page's script ${script.src} did not load`)));
  document.head.append(script);
}
