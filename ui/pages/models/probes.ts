import { t } from "i18next";
import { invokeCommand } from "@/spine/commands";
import { errorText } from "@/spine/error-text";
import { subscribe } from "@/spine/events";
import type { ModelTestResult, ProbeResult } from "@/spine/records";
import { ADMIN_BASE_URL } from "@/spine/settings";
import { createStore } from "@/spine/store";

export interface EffortProbe {
  effort: string;
  result: ProbeResult;
}

/** The last test of one model. A model that has never been tested has none. */
export interface Probe {
  phase: "idle" | "testing" | "pass" | "fail";
  result?: ProbeResult;
  efforts?: EffortProbe[];
  /** When the result came, in milliseconds. */
  at?: number;
  detailOpen: boolean;
}

const PASS_SHOWN_MS = 2000;
const TEST_ALL_SPACING_MS = 300;

/** A test that never reached the gateway, shown like a refused probe. */
function failedProbe(error: string): ProbeResult {
  return { ok: false, latency_ms: 0, http_status: 0, provider: null, upstream_error: error, response_id: null };
}

/**
 * Tests models and keeps their outcomes, which come later by event. `canTest` is asked before each test, because
 * the gateway and Codex may go away while the page is shown.
 */
export function createProbes(canTest: () => boolean, now = Date.now) {
  const store = createStore<{ probes: Record<string, Probe> }>({ probes: {} });
  const timers = new Set<ReturnType<typeof setTimeout>>();
  let stopped = false;

  const probeOf = (model: string): Probe => store.get().probes[model] ?? { phase: "idle", detailOpen: false };
  const change = (model: string, probe: Partial<Probe>) =>
    store.update({ probes: { ...store.get().probes, [model]: { ...probeOf(model), ...probe } } });

  function later(milliseconds: number, action: () => void): void {
    const timer = setTimeout(() => {
      timers.delete(timer);
      action();
    }, milliseconds);
    timers.add(timer);
  }

  function cancelLaterTests(): void {
    for (const timer of timers) clearTimeout(timer);
    timers.clear();
  }

  function settle({ model, result, efforts, error }: ModelTestResult): void {
    // Only the models tested since the last `clear` have a probe: an outcome for any other is another workspace's.
    if (!Object.hasOwn(store.get().probes, model)) return;
    if (typeof error === "string" || !result) {
      change(model, { phase: "fail", result: failedProbe(error || t("errors.unknown")), efforts: [], at: now() });
      return;
    }
    change(model, { phase: result.ok ? "pass" : "fail", result, efforts: efforts ?? [], at: now() });
    if (result.ok) later(PASS_SHOWN_MS, () => probeOf(model).phase === "pass" && change(model, { phase: "idle" }));
  }

  function test(model: string): void {
    if (stopped || !canTest()) return;
    change(model, { phase: "testing", detailOpen: false });
    invokeCommand("test_model", { adminUrl: ADMIN_BASE_URL, model }).catch((failure) =>
      change(model, { phase: "fail", result: failedProbe(errorText(failure)), efforts: [], at: now() }),
    );
  }

  return {
    store,
    test,

    /** Follows the outcomes. Returns the function that ends that, and every test that is still to start. */
    start(): () => void {
      stopped = false;
      const unsubscribe = subscribe("model-test-done", settle);
      return () => {
        stopped = true;
        unsubscribe();
        cancelLaterTests();
      };
    },

    /** Forgets every outcome, and those still to come, since they were of the workspace that was active then. */
    clear(): void {
      cancelLaterTests();
      store.update({ probes: {} });
    },

    /** One after another, a little apart; the outcomes come in whatever order the gateway answers. */
    testAll(models: readonly string[]): void {
      models.forEach((model, position) => {
        if (position === 0) test(model);
        else later(position * TEST_ALL_SPACING_MS, () => test(model));
      });
    },

    toggleDetail(model: string): void {
      change(model, { detailOpen: !probeOf(model).detailOpen });
    },
  };
}

export type Probes = ReturnType<typeof createProbes>;

/** Under a minute, in minutes under an hour, and in hours from then on. */
export function resultAge(at: number, time = Date.now()): string {
  const minutes = Math.floor((time - at) / 60_000);
  if (minutes < 1) return t("time.justNow");
  if (minutes < 60) return t("time.minAgo", { n: minutes });
  return t("time.hourAgo", { n: Math.floor(minutes / 60) });
}

export function failureText(result: ProbeResult): string {
  return result.http_status ? t("models.probeUpstream", { status: result.http_status }) : t("models.probeFailed");
}

const PROVIDER_NAMES: Record<string, string> = { openai: "OpenAI", anthropic: "Anthropic", google: "Google" };

export function providerName(provider: string): string {
  return PROVIDER_NAMES[provider] ?? provider;
}
