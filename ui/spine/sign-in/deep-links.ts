import { errorText } from "../error-text";
import { subscribe } from "../events";
import { callHost } from "../host";
import { trace } from "../trace";
import { parseSignInLink, redactLink } from "./credentials";
import { signInWith } from "./flows";
import { isSignedIn } from "./session";

function describe(urls: string[] | null): string {
  return JSON.stringify(urls?.map(redactLink) ?? null);
}

/** Acts on the first link that carries a sign-in. */
async function handleUrls(urls: string[] | null): Promise<void> {
  if (!urls) return;
  trace(`handleUrls called: ${describe(urls)}`);
  for (const url of urls) {
    const credential = parseSignInLink(url);
    if (!credential) continue;
    // Any web page can open such a link, so it must never replace a live sign-in.
    if (await isSignedIn()) return trace("sign-in link ignored: already signed in");
    await signInWith(credential);
    if (credential.kind === "tokens") trace("tokens saved from deep link");
    return;
  }
}

async function handleStartUrls(): Promise<void> {
  try {
    const urls = await callHost("deep-link|get_current");
    trace(`getCurrent → ${describe(urls)}`);
    await handleUrls(urls);
  } catch (failure) {
    trace(`getCurrent err: ${errorText(failure)}`);
  }
}

/** Handles the `tarvel:` links that the program was started with, and those that arrive later. */
export function watchDeepLinks(): void {
  void handleStartUrls();
  subscribe(
    "deep-link://new-url",
    (urls) => {
      trace(`onOpenUrl event: ${describe(urls)}`);
      void handleUrls(urls);
    },
    () => trace("listeners attached"),
  );
}
