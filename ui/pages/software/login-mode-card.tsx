import { useState } from "react";
import { useTranslation } from "react-i18next";
import { showAlert } from "@/components/alerts";
import { Button } from "@/components/button";
import { Card } from "@/components/card";
import { Notice } from "@/components/notice";
import { Section } from "@/components/page";
import { useAppData, useAppDataStore } from "@/spine/data/data-provider";
import { errorText } from "@/spine/error-text";
import { useAction } from "@/spine/use-action";
import { switchLoginMode } from "./changes";

/** Only where the organisation lets its members bring their own ChatGPT account. */
export function LoginModeCard() {
  const { t } = useTranslation("translation", { keyPrefix: "loginMode" });
  const store = useAppDataStore();
  const { chatgptLogin = false, personalChatgptAllowed = true } = useAppData().codexSettings;
  const [restartHint, setRestartHint] = useState(false);
  const toggle = useAction(async () => {
    setRestartHint(false);
    try {
      const { enabled, notice } = await switchLoginMode(store);
      setRestartHint(enabled);
      if (notice) showAlert(notice);
    } catch (failure) {
      showAlert(t("toggleFailed", { msg: errorText(failure) }));
    }
  });
  if (!personalChatgptAllowed) return null;

  return (
    <Section title={t("title")}>
      <Card className="flex flex-col gap-3">
        <p className="font-medium text-sm" data-testid="login-mode-current">
          {t("currentPrefix")}
          {t(chatgptLogin ? "currentChatgpt" : "currentTarvel")}
        </p>
        <p className="text-muted-foreground text-xs">{t("explanation")}</p>
        <div>
          <Button
            variant="outline"
            size="sm"
            data-testid="shell-chatgpt-toggle"
            busy={toggle.busy}
            onClick={() => toggle.run()}
          >
            {t(toggle.busy ? "switching" : chatgptLogin ? "switchToTarvel" : "switchToChatgpt")}
          </Button>
        </div>
        {!chatgptLogin && <Notice data-testid="login-mode-browser-note">{t("browserUnavailable")}</Notice>}
        {restartHint && <Notice tone="warning">{t("restartHint")}</Notice>}
      </Card>
    </Section>
  );
}
