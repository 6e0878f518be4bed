import { useState } from "react";
import { useTranslation } from "react-i18next";
import { SettingRow } from "@/components/card";
import { useAppData } from "@/spine/data/data-provider";
import { readStored, writeStored } from "@/spine/storage";
import { chooseTheme, readTheme, type Theme } from "@/spine/theme";
import { chooseLanguage, type LanguageChoice, readLanguageChoice } from "@/translations/language";
import { ChoiceRow, ComingSoonRow, ON_OFF } from "./rows";
import { useAutostart } from "./use-autostart";

const LANGUAGES = [
  ["system", "shell.theme.system"],
  ["zh", "lang.zh"],
  ["en", "lang.en"],
] as const;

const THEMES = [
  ["system", "shell.theme.system"],
  ["light", "shell.theme.light"],
  ["dark", "shell.theme.dark"],
] as const;

export function GeneralGroup() {
  const { t } = useTranslation();
  const [language, setLanguage] = useState(readLanguageChoice);
  const autostart = useAutostart();

  const chooseAndShow = (choice: LanguageChoice) => {
    chooseLanguage(choice);
    setLanguage(choice);
  };
  return (
    <>
      <ChoiceRow label="shell.prefs.language" options={LANGUAGES} value={language} onChange={chooseAndShow} />
      {autostart.state ? (
        <ChoiceRow
          label="shell.prefs.autostart"
          description={t(autostart.removed ? "shell.prefs.autostartRemoved" : "shell.prefs.autostartDesc")}
          options={ON_OFF}
          value={autostart.state}
          onChange={autostart.choose}
        />
      ) : (
        <ComingSoonRow label="shell.prefs.autostart" />
      )}
      <ComingSoonRow label="preference.rows.workdir" />
      <ComingSoonRow label="preference.rows.windowClose" />
    </>
  );
}

export function AppearanceGroup() {
  const [theme, setTheme] = useState(readTheme);
  const chooseAndShow = (choice: Theme) => {
    chooseTheme(choice);
    setTheme(choice);
  };
  return (
    <>
      <ChoiceRow label="shell.prefs.theme" options={THEMES} value={theme} onChange={chooseAndShow} />
      <ComingSoonRow label="preference.rows.fontSize" />
      <ComingSoonRow label="preference.rows.cjkSpace" />
    </>
  );
}

export function NetworkGroup() {
  const { t } = useTranslation("translation", { keyPrefix: "preference.rows" });
  const { baseUrl } = useAppData().gateway;
  return (
    <>
      <SettingRow title={t("gatewayUrl")} description={t("gatewayUrlDesc")}>
        <span className="wrap-anywhere font-mono text-muted-ink text-xs">{baseUrl || "—"}</span>
      </SettingRow>
      <ComingSoonRow label="preference.rows.proxy" />
      <ComingSoonRow label="preference.rows.timeout" />
    </>
  );
}

/** The error hooks read the switch at every error, so a change holds at once. */
export function PrivacyGroup() {
  const { t } = useTranslation();
  const [reporting, setReporting] = useState(() => (readStored("tarvel_error_reporting") === "1" ? "on" : "off"));
  const choose = (value: "on" | "off") => {
    writeStored("tarvel_error_reporting", value === "on" ? "1" : "0");
    setReporting(value);
  };
  return (
    <>
      <ChoiceRow
        label="preference.rows.errorReport"
        description={t("errReport.label")}
        options={ON_OFF}
        value={reporting}
        onChange={choose}
      />
      <ComingSoonRow label="preference.rows.telemetry" />
      <ComingSoonRow label="preference.rows.crashLogs" />
    </>
  );
}
