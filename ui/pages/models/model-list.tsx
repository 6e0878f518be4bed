import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard } from "@/components/card";
import { Section } from "@/components/page";
import { EmptyState, ErrorState, LoadingState } from "@/components/states";
import { useAppData } from "@/spine/data/data-provider";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { useStore } from "@/spine/store";
import { ModelRow } from "./model-row";
import { createProbes } from "./probes";

/** The gateway's models for this workspace, each with its test. Outcomes are forgotten when the page is left. */
export function ModelList() {
  const { t } = useTranslation();
  const { models, modelsStatus, gateway, codex, workspace } = useAppData();
  const canTest = gateway.connected && codex.running;
  const canTestNow = useRef(canTest);
  useEffect(() => {
    canTestNow.current = canTest;
  });
  const [probes] = useState(() => createProbes(() => canTestNow.current));
  useEffect(() => probes.start(), [probes]);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the outcomes are the old workspace's once it changes
  useEffect(() => probes.clear(), [probes, workspace.id]);
  const states = useStore(probes.store).probes;

  if (models.length === 0) {
    if (modelsStatus === "loading")
      return <LoadingState data-testid="models-loading" label={t("models.loadingLabel")} />;
    if (modelsStatus === "error") return <ErrorState data-testid="models-error" label={t("models.loadErrorLabel")} />;
    return <EmptyState icon={PAGE_ICONS.models} label={t("models.emptyLabel")} />;
  }

  const testing = Object.values(states).some((probe) => probe.phase === "testing");
  const testAll = (
    <>
      <Badge>{t("models.availableCount", { count: models.length })}</Badge>
      <Button
        variant="brand"
        size="sm"
        data-testid="test-all-models"
        busy={testing}
        disabled={!canTest}
        title={canTest ? undefined : t("models.testDisabled")}
        onClick={() => probes.testAll(models.map((model) => model.name))}
      >
        {t(testing ? "models.testAllRunning" : "models.testAll")}
      </Button>
    </>
  );

  return (
    <Section title={t("models.availableModels")} action={testAll}>
      <RowCard>
        {models.map((model) => (
          <ModelRow
            key={model.name}
            model={model}
            probe={states[model.name]}
            canTest={canTest}
            onTest={() => probes.test(model.name)}
            onToggleDetail={() => probes.toggleDetail(model.name)}
          />
        ))}
      </RowCard>
    </Section>
  );
}
