import { Globe, Languages } from "lucide-react";
import { useTranslation } from "react-i18next";
import { BrandHeading } from "@/components/brand-heading";
import { Button } from "@/components/button";
import { Notice } from "@/components/notice";
import { LoadingState } from "@/components/states";
import { currentLanguage, setLanguage } from "@/translations/language";
import { useStore } from "../store";
import { traceLog } from "../trace";
import { appUpdate } from "../updates/app-update";
import { DeviceLimitDialog } from "./device-limit-dialog";
import { CodeForm, EmailForm, PasteArea } from "./forms";
import { checkLoginStatus, openBrowserSignIn, session } from "./session";
import { SignInFooter } from "./sign-in-footer";

export function SignInScreen() {
  const { deviceLimit } = useStore(session);
  const { forced } = useStore(appUpdate);
  return (
    <div data-tarvel-ui-ready="login" className="flex h-full flex-col overflow-y-auto">
      <header className="absolute top-3 right-3">
        <LanguageToggle />
      </header>
      <main className="container">
        <BrandHeading />
        <CurrentStep />
      </main>
      <SignInFooter />
      <TracePanel />
      {deviceLimit && !forced && <DeviceLimitDialog limit={deviceLimit} />}
    </div>
  );
}

function CurrentStep() {
  const { t } = useTranslation();
  const { state } = useStore(session);
  switch (state) {
    case "browserAuth":
      return <BrowserStep />;
    case "input":
    case "sending":
    case "error":
      return <EmailStep />;
    case "sent":
      return <CodeForm />;
    default:
      return <LoadingState label={t("common.loading")} />;
  }
}

function BrowserStep() {
  const { t } = useTranslation();
  const { checkFailed, browserError } = useStore(session);
  return (
    <div className="login-form">
      <RevokedNotice />
      {checkFailed && <Notice tone="error">{t("login.sessionCheckFailed")}</Notice>}
      <h2 className="font-semibold">{t("login.browserTitle")}</h2>
      <p className="hint -mt-1 mb-1">{t("login.browserBody")}</p>
      {browserError && <Notice tone="error">{t("login.browserOpenFailed", { msg: browserError })}</Notice>}
      {checkFailed && (
        <Button variant="outline" onClick={checkLoginStatus}>
          {t("login.sessionCheckRetry")}
        </Button>
      )}
      <Button onClick={openBrowserSignIn}>
        <Globe />
        {t("login.browserReopen")}
      </Button>
      <Button variant="outline" onClick={() => session.update({ state: "input", browserError: undefined })}>
        {t("login.browserFallback")}
      </Button>
    </div>
  );
}

function EmailStep() {
  const { t } = useTranslation();
  return (
    <>
      <p className="subtitle">{t("login.subtitle")}</p>
      <div className="login-form">
        <RevokedNotice />
        <Button variant="outline" onClick={openBrowserSignIn}>
          <Globe />
          {t("login.browserReopen")}
        </Button>
        <hr className="my-1" />
        <EmailForm />
      </div>
      <PasteArea />
    </>
  );
}

function RevokedNotice() {
  const { t } = useTranslation();
  return useStore(session).revoked && <Notice tone="warning">{t("login.sessionRevoked")}</Notice>;
}

function LanguageToggle() {
  const { t } = useTranslation();
  const other = currentLanguage() === "zh" ? "en" : "zh";
  return (
    <Button
      variant="ghost"
      size="sm"
      data-testid="lang-switcher"
      title={t("lang.toggleTitle")}
      onClick={() => setLanguage(other)}
    >
      <Languages />
      <span lang={other}>{t(`lang.${other}`)}</span>
    </Button>
  );
}

/** Keeps to the margin beside the form, however narrow the window. */
function TracePanel() {
  const { t } = useTranslation();
  const { lines } = useStore(traceLog);
  if (lines.length === 0) return null;
  return (
    <aside
      aria-label={t("login.trace")}
      // biome-ignore lint/a11y/noNoninteractiveTabindex: it must scroll by keyboard
      tabIndex={0}
      className="absolute top-3 left-3 max-h-30 max-w-[calc(50%-210px)] wrap-anywhere overflow-y-auto whitespace-pre-wrap rounded-md border bg-sidebar px-2 py-1 font-mono text-[10px] leading-snug text-muted-foreground"
    >
      {lines.join("\n")}
    </aside>
  );
}
