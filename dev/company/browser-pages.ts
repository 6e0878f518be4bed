import { randomUUID } from "node:crypto";
import { content, type Reply, type Routes } from "./route";
import { openSession } from "./sessions";
import type { CompanyState } from "./state";

/** A `tarvel:` link that signs the member in once. */
export function signInLink(state: CompanyState): string {
  const code = randomUUID();
  state.exchangeCodes.set(code, state.email);
  return `tarvel://auth?code=${code}`;
}

/** The text for the sign-in screen's paste form, for a browser that cannot open the link. */
export function pasteableLogin(state: CompanyState): string {
  return Buffer.from(JSON.stringify(openSession(state, state.email))).toString("base64url");
}

function page(title: string, body: string): Reply {
  return content(
    "text/html; charset=utf-8",
    `<!doctype html>
<html lang="en">
<title>${title}</title>
<style>
  body { font: 16px/1.5 system-ui, sans-serif; max-width: 34rem; margin: 4rem auto; }
  code { display: block; padding: 1rem; background: #eee; overflow-wrap: anywhere; user-select: all; }
</style>
<h1>${title}</h1>
${body}
</html>`,
  );
}

export const browserPageRoutes: Routes = {
  "GET /api/v1/auth/authorize": (_request, state) =>
    page(
      "Sign in to the stand-in company",
      `<p>This company asks for no password.</p>
<p><a href="${signInLink(state)}">Open Tarvel</a></p>
<p>If the link does not open Tarvel, paste this login into its sign-in screen:</p>
<code>${pasteableLogin(state)}</code>`,
    ),
  "GET /workspace*": () => page("Stand-in console", "<p>A real company shows its admin console here.</p>"),
};
