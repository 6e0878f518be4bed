import { useEffect, useId, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Card, RowCard, SettingRow } from "@/components/card";
import { Notice } from "@/components/notice";
import { Section } from "@/components/page";
import { useAppData } from "@/spine/data/data-provider";
import { useStore } from "@/spine/store";
import type { createOperations } from "./operations";

type OperationsProps = { operations: ReturnType<typeof createOperations> };

/** The recommended defaults, the clean-up, the panel that either may open, and the last outcome. */
export function OperationCards({ operations }: OperationsProps) {
  const { t } = useTranslation();
  const { panel, busy, message } = useStore(operations.state);
  const { handoff } = useAppData().codexSettings;
  const blocked = busy || panel !== undefined;

  return (
    <>
      <Section title={t("recommended.section")}>
        <RowCard>
          <SettingRow title={t("recommended.title")} description={t("recommended.desc")}>
            <Button
              variant="outline"
              size="sm"
              data-testid="shell-recommended-defaults"
              disabled={blocked}
              onClick={operations.applyRecommended}
            >
              {t("recommended.apply")}
            </Button>
          </SettingRow>
        </RowCard>
      </Section>

      <Section title={t("software.cleanupSection")}>
        <RowCard>
          <SettingRow title={t("codex.cleanup")} description={t("software.cleanupDesc")}>
            <Button
              variant="destructive"
              size="sm"
              data-testid="shell-cleanup"
              disabled={blocked}
              onClick={operations.cleanUp}
            >
              {t("software.cleanupBtn")}
            </Button>
          </SettingRow>
          {handoff && (
            <Notice tone="warning" data-testid="handoff-active" className="m-3 mt-3">
              {t("codex.handoffActive")}
            </Notice>
          )}
        </RowCard>
      </Section>

      {panel && <OperationPanel operations={operations} />}
      {message && (
        <Notice data-testid="codex-op-msg" className="whitespace-pre-line">
          {message()}
        </Notice>
      )}
    </>
  );
}

function OperationPanel({ operations }: OperationsProps) {
  const { t } = useTranslation();
  const { panel, stillRunning, busy } = useStore(operations.state);
  const element = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useEffect(() => {
    element.current?.scrollIntoView({ behavior: "smooth", block: "center" });
  }, []);
  if (!panel) return null;

  const cleanup = panel.operation === "cleanup";
  const confirming = panel.stage === "confirm";
  return (
    <Card
      ref={element}
      role="group"
      aria-labelledby={titleId}
      data-testid="codex-op-confirm"
      className="flex flex-col gap-3 border-warning/40"
    >
      <h3 id={titleId} className="font-medium text-sm">
        {t(cleanup ? "codex.cleanup" : "recommended.title")}
      </h3>
      <p className="text-muted-ink text-xs">{t(confirming ? "codex.cleanupConfirm" : "codex.closeRequired")}</p>
      {!confirming && stillRunning && (
        <Notice tone="error" data-testid="codex-op-still-running">
          {t("codex.stillRunning")}
        </Notice>
      )}
      <div className="flex flex-wrap justify-end gap-2">
        <Button
          variant="outline"
          size="sm"
          data-testid="codex-op-confirm-cancel"
          disabled={busy}
          onClick={operations.cancel}
        >
          {t("common.cancel")}
        </Button>
        <Button
          variant={cleanup ? "destructive" : "brand"}
          size="sm"
          data-testid="codex-op-confirm-yes"
          busy={busy}
          onClick={operations.confirm}
        >
          {t(confirming ? "common.confirm" : "codex.closeRetry")}
        </Button>
      </div>
    </Card>
  );
}
