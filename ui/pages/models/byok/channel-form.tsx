import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Field, Input, Select } from "@/components/fields";
import type { Plan } from "@/spine/data/profile";
import { type ChannelForm as Form, isProvider, PROVIDERS, presetModelsText, routeFor, routesFor } from "./channels";

interface ChannelFormProps {
  form: Form;
  plan: Plan;
  primary: boolean;
  onChange(form: Form): void;
  onCancel(): void;
  onAdd(): void;
}

export function ChannelForm({ form, plan, primary, onChange, onCancel, onAdd }: ChannelFormProps) {
  const { t } = useTranslation();
  const change = (changes: Partial<Form>) => onChange({ ...form, ...changes });
  const { label, baseUrl } = PROVIDERS[form.provider];

  return (
    <Card data-testid="byok-channel-form" className="flex flex-col gap-3">
      <div className="grid grid-cols-[repeat(auto-fit,minmax(13rem,1fr))] gap-3">
        <Field label={t("byok.provider")}>
          <Select
            data-testid="byok-provider"
            value={form.provider}
            onChange={({ target }) => {
              if (isProvider(target.value))
                change({ provider: target.value, modelsText: presetModelsText(target.value) });
            }}
          >
            {Object.entries(PROVIDERS).map(([id, provider]) => (
              <option key={id} value={id}>
                {provider.label}
              </option>
            ))}
          </Select>
        </Field>
        <Field label={t("byok.name")}>
          <Input
            data-testid="byok-name"
            placeholder={label}
            value={form.name}
            onChange={({ target }) => change({ name: target.value })}
          />
        </Field>
        <Field label={t("byok.baseUrl")}>
          <Input data-testid="byok-base-url" readOnly value={baseUrl} className="text-muted-ink" />
        </Field>
        <Field label={t("byok.apiKey")}>
          <Input
            data-testid="byok-api-key"
            type="password"
            autoComplete="off"
            value={form.apiKey}
            onChange={({ target }) => change({ apiKey: target.value })}
          />
        </Field>
        <Field label={t("byok.models")}>
          <Input
            data-testid="byok-models"
            placeholder={t("byok.modelsPlaceholder")}
            value={form.modelsText}
            onChange={({ target }) => change({ modelsText: target.value })}
          />
        </Field>
        <Field label={t("byok.path")}>
          <Select
            data-testid="byok-path"
            value={routeFor(plan, form.path)}
            onChange={({ target }) => change({ path: target.value === "gateway" ? "gateway" : "direct" })}
          >
            {routesFor(plan).map((route) => (
              <option key={route} value={route}>
                {t(`byok.path_${route}`)}
              </option>
            ))}
          </Select>
        </Field>
      </div>
      <div className="flex justify-end gap-2">
        <Button variant="outline" size="sm" onClick={onCancel}>
          {t("common.cancel")}
        </Button>
        <Button variant={primary ? "brand" : "default"} size="sm" data-testid="byok-confirm-add" onClick={onAdd}>
          {t("byok.add")}
        </Button>
      </div>
    </Card>
  );
}
