import { t } from "i18next";
import { invokeCommand, invokeWithResult } from "../commands";
import { errorText, ignore } from "../error-text";
import { subscribe } from "../events";
import type { ConfigApplied, ResyncResult } from "../records";
import { ADMIN_BASE_URL } from "../settings";
import { session } from "../sign-in/session";
import type { Store } from "../store";
import { trace } from "../trace";
import type { AppData } from "./app-data";

export function gatewayAfter(resync: ResyncResult): AppData["gateway"] {
  return { connected: true, baseUrl: resync.base_url };
}

/** A configuration that Codex will refuse counts as a failed one. */
function outcome(ok: boolean, result?: { codex_refusals?: string[] } | null): "applied" | "failed" {
  return ok && !result?.codex_refusals?.length ? "applied" : "failed";
}

/** Calls `action` after every write of the company's configuration, by a sync or a resync. Returns the function that stops it. */
export function afterEverySync(action: () => void): () => void {
  const stops = [subscribe("config-applied", action), subscribe("resync-config-result", action)];
  return () => {
    for (const stop of stops) stop();
  };
}

/** Writes the company's configuration for Codex, and follows every later write. Returns the function that stops it. */
export function connectGateway(store: Store<AppData>): () => void {
  // That acceptance mode has no tokens, so its apply always fails, yet it needs the buttons that test models.
  const staysConnected = invokeCommand("models_interaction_fixture_mode").then(Boolean, () => false);

  async function accept({ ok, result }: ConfigApplied): Promise<void> {
    const connected = (await staysConnected) || ok;
    store.update({ gateway: { connected, baseUrl: result?.base_url ?? store.get().gateway.baseUrl } });
    if (session.get().state === "loggedIn") session.update({ applyOutcome: outcome(ok, result) });
  }

  function onApplied(applied: ConfigApplied): void {
    const { ok, result, error } = applied;
    if (!ok || !result) trace(`apply_config failed: ${error || t("errors.unknown")}`);
    else
      trace(`Codex config: ${result.models_written} models + ${result.plugins_enabled} plugins → ${result.base_url}`);
    for (const refusal of result?.codex_refusals ?? []) trace(`Codex will refuse to run: ${refusal}`);
    void accept(applied);
  }

  function apply(): void {
    invokeCommand("apply_codex_config", { adminUrl: ADMIN_BASE_URL }).catch((failure) => {
      trace(`apply_config invoke failed: ${errorText(failure)}`);
      void accept({ ok: false });
    });
    invokeWithResult("sync_prefs", { adminUrl: ADMIN_BASE_URL }).then((text) => trace(`prefs sync: ${text}`), ignore);
  }

  const stopApplies = subscribe("config-applied", onApplied, apply);
  const stopResyncs = subscribe("resync-config-result", ({ ok, data }) => {
    if (!ok || !data) return;
    store.update({ gateway: gatewayAfter(data) });
    session.update({ applyOutcome: outcome(true, data) });
  });
  return () => {
    stopApplies();
    stopResyncs();
  };
}
