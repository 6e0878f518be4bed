// The page's side of the models-interaction acceptance mode: it tests two models and opens the account menu by
// itself, and reports what it saw. Without that mode, nothing here has any effect.
import { findByAutomationId } from "@/spine/automation-id";
import { invokeCommand } from "@/spine/commands";
import { delay } from "@/spine/delay";
import { ignore } from "@/spine/error-text";
import { subscribe } from "@/spine/events";
import type { ModelTestResult } from "@/spine/records";

const POLL_MS = 100;
const POLL_FOR_MS = 30_000;

type Send = (event: string, model?: string | null, detail?: string | null) => void;

function recorder(startedAt: number): Send {
  return (event, model = null, detail = null) =>
    void invokeCommand("models_interaction_record", {
      event,
      model,
      elapsedMs: Math.max(0, Date.now() - startedAt),
      detail,
    }).catch(ignore);
}

function enabledTestButton(model: string): HTMLElement | undefined {
  const button = findByAutomationId(`probe-test-${model}`);
  return button?.matches(":enabled") ? button : undefined;
}

function firstTwoModels(): string[] {
  const rows = [...document.querySelectorAll<HTMLElement>("[data-model-name]")].slice(0, 2);
  return rows.map((row) => row.dataset.modelName ?? "");
}

function isTesting(model: string): boolean {
  const row = document.querySelector(`[data-model-name="${CSS.escape(model)}"]`);
  return row?.querySelector('[data-testid="probe-testing"]') != null;
}

/** One run of the mode, from the moment the page knows that the mode is on. */
function runHooks(send: Send, isStopped: () => boolean): (outcome: ModelTestResult) => void {
  let clicked: string[] = [];
  const received = new Set<string>();
  let verdictSent = false;

  async function clickTwoModels(): Promise<boolean> {
    for (const deadline = Date.now() + POLL_FOR_MS; Date.now() < deadline; await delay(POLL_MS)) {
      if (isStopped()) return false;
      const models = firstTwoModels();
      const buttons = models.map(enabledTestButton).filter((button) => button !== undefined);
      if (models.length < 2 || buttons.length < 2) continue;
      clicked = models;
      send("models-actions-started", null, `count=${models.length}`);
      for (const model of models) send("model-action-started", model);
      for (const button of buttons) button.click();
      return true;
    }
    send("loading-missing", null, "models-controls-timeout");
    return false;
  }

  async function probeAccountMenu(): Promise<void> {
    const footer = findByAutomationId("account-footer");
    if (!footer) return send("interaction-probe-failed", null, "account-footer-missing");
    footer.click();
    await delay(POLL_MS);
    if (findByAutomationId("account-menu")) send("interaction-probe", null, "account-menu-opened");
    else send("interaction-probe-failed", null, "account-menu-missing");
    footer.click();
  }

  void (async () => {
    if (!(await clickTwoModels())) return;
    await delay(POLL_MS);
    if (isStopped()) return;
    const testing = clicked.filter(isTesting).length;
    send(testing === clicked.length ? "loading-visible" : "loading-missing", null, `count=${testing}`);
    await probeAccountMenu();
  })();

  return ({ model, result }) => {
    if (!result) return;
    send("result-event", model);
    received.add(model);
    if (verdictSent || clicked.length < 2 || received.size < 2) return;
    verdictSent = true;
    const routed = clicked.every((name) => received.has(name));
    send(routed ? "concurrency-routed" : "concurrency-routing-failed", null, `expected=${clicked.join(",")}`);
  };
}

/** Runs the mode's hooks while the page is shown. Returns the function that ends them. */
export function startModelsAcceptance(): () => void {
  let stopped = false;
  let unsubscribe = () => {};

  void invokeCommand("models_interaction_fixture_mode")
    .catch(() => null)
    .then((mode) => {
      if (!mode || stopped) return;
      const send = recorder(Date.now());
      send("models-page-ready");
      let onOutcome: ((outcome: ModelTestResult) => void) | undefined;
      // The clicks wait for the subscription, so that no outcome of theirs can pass unseen.
      unsubscribe = subscribe(
        "model-test-done",
        (outcome) => onOutcome?.(outcome),
        () => {
          onOutcome = runHooks(send, () => stopped);
        },
      );
    });

  return () => {
    stopped = true;
    unsubscribe();
  };
}
