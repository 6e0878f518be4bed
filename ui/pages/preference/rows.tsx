import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { SettingRow } from "@/components/card";
import { SegmentedChoice } from "@/components/choices";
import type { TextKey } from "@/translations/language";

/** A row that has no control yet. */
export function ComingSoonRow({ label, description }: { label: TextKey; description?: ReactNode }) {
  const { t } = useTranslation();
  return (
    <SettingRow title={t(label)} description={description}>
      <span className="text-muted-foreground text-xs">{t("shell.footer.comingSoon")}</span>
    </SettingRow>
  );
}

interface ChoiceRowProps<Value extends string> {
  label: TextKey;
  description?: ReactNode;
  /** Each value with the key of its label. */
  options: readonly (readonly [Value, TextKey])[];
  value: Value;
  onChange(value: Value): void;
}

export function ChoiceRow<Value extends string>({
  label,
  description,
  options,
  value,
  onChange,
}: ChoiceRowProps<Value>) {
  const { t } = useTranslation();
  return (
    <SettingRow title={t(label)} description={description}>
      <SegmentedChoice
        label={t(label)}
        options={options.map(([option, text]) => ({ value: option, label: t(text) }))}
        value={value}
        onChange={onChange}
      />
    </SettingRow>
  );
}

export const ON_OFF = [
  ["off", "shell.prefs.off"],
  ["on", "shell.prefs.on"],
] as const;
