import { t as translate } from "i18next";
import { Copy } from "lucide-react";
import { createContext, type ReactNode, useContext, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Dialog } from "@/components/dialog";
import { Notice } from "@/components/notice";
import { LoadingState } from "@/components/states";
import { currentLanguage } from "@/translations/language";
import { invokeCommand } from "../commands";
import { errorText, ignore } from "../error-text";
import { subscribe } from "../events";
import type { SelftestStep } from "../records";
import { ADMIN_BASE_URL } from "../settings";

const Selftest = createContext({ running: false, open() {} });

/** `open` shows the connection self-test, and starts it unless it is already running. */
export function useSelftest() {
  return useContext(Selftest);
}

/** Returns the function that stops waiting for the steps. */
function startSelftest(onDone: (steps: SelftestStep[]) => void): () => void {
  const launch = () =>
    invokeCommand("gateway_selftest", { adminUrl: ADMIN_BASE_URL, lang: currentLanguage() }).catch((failure) =>
      onDone([
        {
          step: translate("shell.footer.selftestExecFailed"),
          ok: false,
          http_status: null,
          detail: errorText(failure),
        },
      ]),
    );
  return subscribe("selftest-done", (steps) => onDone(steps ?? []), launch);
}

export function SelftestRunner({ children }: { children: ReactNode }) {
  const [shown, setShown] = useState(false);
  const [outcome, setOutcome] = useState<SelftestStep[] | "running">([]);
  const running = outcome === "running";

  useEffect(() => (running ? startSelftest(setOutcome) : undefined), [running]);

  function open() {
    setShown(true);
    setOutcome("running");
  }

  return (
    <Selftest value={{ running, open }}>
      {children}
      {shown && <SelftestModal steps={running ? undefined : outcome} onClose={() => setShown(false)} />}
    </Selftest>
  );
}

function asPlainText({ ok, step, http_status, detail }: SelftestStep): string {
  return `${ok ? "OK" : "FAIL"} ${step}${http_status ? ` [HTTP ${http_status}]` : ""}\n${detail}`;
}

function SelftestModal({ steps, onClose }: { steps?: SelftestStep[]; onClose(): void }) {
  const { t } = useTranslation("translation", { keyPrefix: "shell.footer" });
  const copyButton = steps && (
    <Button
      variant="outline"
      size="xs"
      title={t("copyTitle")}
      onClick={() => navigator.clipboard?.writeText(steps.map(asPlainText).join("\n\n")).catch(ignore)}
    >
      <Copy />
      {t("copy")}
    </Button>
  );

  return (
    <Dialog
      data-testid="selftest-modal"
      className="max-w-xl"
      title={t("resultTitle")}
      headerAction={copyButton}
      onClose={onClose}
      closeTestId="selftest-close"
    >
      {!steps && <LoadingState data-testid="selftest-running" label={t("selftestingDetail")} />}
      {steps?.map(({ ok, step, http_status, detail }) => (
        <Notice key={step} tone={ok ? "success" : "error"}>
          <p className="font-medium text-[13px]">
            {ok ? "✓" : "✗"} {step}
            {http_status ? ` · HTTP ${http_status}` : ""}
          </p>
          {detail && <pre className="whitespace-pre-wrap font-mono text-[11px] text-foreground/80">{detail}</pre>}
        </Notice>
      ))}
    </Dialog>
  );
}
