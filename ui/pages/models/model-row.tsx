import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { Spinner } from "@/components/spinner";
import type { Model } from "@/spine/data/catalog";
import type { ProbeResult } from "@/spine/records";
import { type EffortProbe, failureText, type Probe, providerName, resultAge } from "./probes";

interface ModelRowProps {
  model: Model;
  probe: Probe | undefined;
  /** False while the gateway or Codex is missing. */
  canTest: boolean;
  onTest(): void;
  onToggleDetail(): void;
}

export function ModelRow(props: ModelRowProps) {
  const { model, probe } = props;
  const { result, efforts = [], at } = probe ?? {};
  return (
    <div data-model-name={model.name} className="flex flex-col gap-1.5 px-4 py-3">
      <div className="flex items-center gap-3">
        <div className="min-w-0 flex-1">
          <div className="flex min-w-0 items-center gap-2">
            <span className="truncate font-mono text-sm">{model.name}</span>
            {efforts.length > 0 && <EffortCount efforts={efforts} />}
          </div>
          {model.provider && <div className="text-muted-ink text-xs">{providerName(model.provider)}</div>}
        </div>
        <TestControl {...props} />
      </div>
      {result && at !== undefined && (
        <p className="text-muted-ink text-xs">
          {resultAge(at)} · {result.ok ? `✓ ${result.latency_ms}ms` : `✕ ${failureText(result)}`}
        </p>
      )}
      {efforts.length > 0 && (
        <div data-testid={`efforts-${model.name}`} className="flex flex-wrap gap-1">
          {efforts.map((probe) => (
            <EffortChip key={probe.effort} {...probe} />
          ))}
        </div>
      )}
      {probe?.detailOpen && result && !result.ok && <FailureDetail name={model.name} result={result} />}
    </div>
  );
}

function EffortCount({ efforts }: { efforts: EffortProbe[] }) {
  const passed = efforts.filter(({ result }) => result.ok).length;
  return (
    <Badge variant={passed === efforts.length ? "success" : "warning"}>
      {passed}/{efforts.length}
    </Badge>
  );
}

function EffortChip({ effort, result }: EffortProbe) {
  return (
    <Badge variant="outline" title={result.ok ? undefined : (result.upstream_error ?? undefined)}>
      {effort} {result.ok ? `✓ ${result.latency_ms}ms` : `✕ ${failureText(result)}`}
    </Badge>
  );
}

function TestControl({ model, probe, canTest, onTest, onToggleDetail }: ModelRowProps) {
  const { t } = useTranslation();
  const hint = canTest ? undefined : t("models.testDisabled");
  const { phase, result } = probe ?? {};

  if (phase === "testing") {
    return (
      <span data-testid="probe-testing" role="status" className="flex items-center gap-1.5 text-muted-ink text-xs">
        <Spinner className="size-3.5" />
        ···
      </span>
    );
  }
  if (phase === "pass" && result) {
    const detail = [result.provider, result.response_id].filter(Boolean).join(" · ");
    return (
      <Button
        variant="ghost"
        size="xs"
        data-testid="probe-pass"
        title={hint ?? detail}
        disabled={!canTest}
        onClick={onTest}
      >
        <Badge variant="success">✓ {result.latency_ms}ms</Badge>
      </Button>
    );
  }
  if (phase === "fail" && result) {
    return (
      <Button
        variant="ghost"
        size="xs"
        data-testid="probe-fail"
        title={t("models.probeDetailHint")}
        aria-expanded={probe?.detailOpen}
        onClick={onToggleDetail}
      >
        <Badge variant="destructive">{failureText(result)}</Badge>
      </Button>
    );
  }
  return (
    <Button
      variant="outline"
      size="xs"
      data-testid={`probe-test-${model.name}`}
      title={hint}
      disabled={!canTest}
      onClick={onTest}
    >
      {t("models.test")}
    </Button>
  );
}

/** What the gateway said, as plain text: it comes from outside. */
function FailureDetail({ name, result }: { name: string; result: ProbeResult }) {
  return (
    <div data-testid={`probe-detail-${name}`} className="flex flex-col gap-1 rounded-lg bg-muted px-3 py-2 text-xs">
      <span className="font-medium">HTTP {result.http_status || "—"}</span>
      {result.upstream_error && (
        <pre className="wrap-anywhere whitespace-pre-wrap font-mono">{result.upstream_error}</pre>
      )}
      {result.response_id && <span className="text-muted-ink">id: {result.response_id}</span>}
    </div>
  );
}
