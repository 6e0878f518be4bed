import { downloadPath } from "./addresses";
import { content, type Handler, json, type Routes, refusal } from "./route";
import { signedIn } from "./sessions";

const sharePlugin = signedIn(({ json: { name, source, category } }, state, session) => {
  if (typeof name !== "string" || typeof source !== "string") return refusal(400, "invalid_plugin");
  state.sharedPlugins.push({ name, source, category, shared_by: session.email });
  return json({ ok: true }, 201);
});

const codexManifest: Handler = ({ origin }, { latestCodexVersion: version, codexMirrorAvailable }) => {
  const latest = { version, officialUrl: "https://codex.example/download", mirrorKey: `codex/${version}.msix` };
  return json({
    mirror: { available: codexMirrorAvailable, baseUrl: origin + downloadPath },
    platforms: { "win-x64": { latest } },
  });
};

const download: Handler = ({ path }, state) => {
  const file = state.downloads[path.slice(downloadPath.length)];
  if (file === undefined) return refusal(404, "not_found");
  return typeof file === "string" || Buffer.isBuffer(file) ? content("application/octet-stream", file) : json(file);
};

/** What the company hands out: plug-ins, Codex, and the files of its download server. */
export const softwareRoutes: Routes = {
  "GET /api/v1/me/marketplace": signedIn((_request, state) => json(state.marketplace)),
  "GET /api/v1/me/shared-plugins": signedIn((_request, state) => json({ plugins: state.sharedPlugins })),
  "POST /api/v1/me/shared-plugins": sharePlugin,
  "GET /api/v1/codex/manifest": codexManifest,
  [`GET ${downloadPath}/*`]: download,
};
