import { type ReactNode, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/button";
import { Input } from "@/components/fields";
import { useStore } from "../store";
import { useAction } from "../use-action";
import { parsePastedLogin } from "./credentials";
import { type CodeRefusal, sendEmailCode, signInWith, verifyEmailCode } from "./flows";
import { session } from "./session";

const CODE_LENGTH = 4;

interface FormProps {
  onSubmit(): void;
  /** Why the input was not accepted. */
  refusal?: string | false;
  /** What went wrong with an input that may have been fine. */
  failure?: string | false;
  children: ReactNode;
}

function Form({ onSubmit, refusal, failure, children }: FormProps) {
  const { t } = useTranslation();
  return (
    <form
      className="login-form"
      onSubmit={(event) => {
        event.preventDefault();
        onSubmit();
      }}
    >
      {children}
      {(refusal || failure) && (
        <p role="alert" className="error">
          {failure ? t("login.error", { msg: failure }) : refusal}
        </p>
      )}
    </form>
  );
}

export function EmailForm() {
  const { t } = useTranslation();
  const { state, email, sendError } = useStore(session);
  const sending = state === "sending";
  return (
    <Form onSubmit={sendEmailCode} failure={state === "error" && sendError}>
      <Input
        type="email"
        required
        autoFocus
        aria-label={t("login.email")}
        placeholder="you@example.com"
        disabled={sending}
        value={email}
        onChange={(event) => session.update({ email: event.target.value })}
      />
      <Button type="submit" busy={sending} disabled={!email}>
        {t(sending ? "login.sending" : "login.send")}
      </Button>
    </Form>
  );
}

function asCode(typed: string): string {
  return typed
    .toUpperCase()
    .replace(/[^0-9A-Z]/g, "")
    .slice(0, CODE_LENGTH);
}

export function CodeForm() {
  const { t } = useTranslation();
  const { email } = useStore(session);
  const [code, setCode] = useState("");
  const [refusal, setRefusal] = useState<CodeRefusal>();
  const verify = useAction(async () => {
    setRefusal(undefined);
    setRefusal(await verifyEmailCode(code));
  });

  return (
    <div className="sent-box flex flex-col items-center gap-3">
      <p className="wrap-anywhere text-sm">
        {t("login.codeSentTo")} <strong className="font-semibold">{email}</strong>
      </p>
      <Form onSubmit={verify.run} refusal={refusal && t(refusal)} failure={verify.error}>
        <Input
          autoFocus
          autoComplete="one-time-code"
          className="text-center font-mono tracking-widest"
          aria-label={t("login.codePlaceholder")}
          placeholder={t("login.codePlaceholder")}
          value={code}
          onChange={(event) => setCode(asCode(event.target.value))}
        />
        <Button type="submit" busy={verify.busy} disabled={code.length !== CODE_LENGTH}>
          {t(verify.busy ? "login.verifying" : "login.codeSubmit")}
        </Button>
      </Form>
      <p className="hint">{t("login.codeMagicHint")}</p>
      <Button variant="link" size="sm" onClick={() => session.update({ state: "input" })}>
        {t("login.changeEmail")}
      </Button>
    </div>
  );
}

export function PasteArea() {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  return (
    <div className="paste-area">
      {open ? (
        <PasteForm onCancel={() => setOpen(false)} />
      ) : (
        <Button variant="link" size="sm" onClick={() => setOpen(true)}>
          {t("login.havePaste")}
        </Button>
      )}
    </div>
  );
}

function PasteForm({ onCancel }: { onCancel(): void }) {
  const { t } = useTranslation();
  const [text, setText] = useState("");
  const [refused, setRefused] = useState(false);
  const signIn = useAction(async () => {
    const credential = parsePastedLogin(text);
    setRefused(!credential);
    if (credential) await signInWith(credential);
  });

  return (
    <Form onSubmit={signIn.run} refusal={refused && t("login.pasteFormatError")} failure={signIn.error}>
      <div className="flex gap-2">
        <Input
          autoFocus
          autoComplete="off"
          aria-label={t("login.pastePlaceholder")}
          placeholder={t("login.pastePlaceholder")}
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        <Button type="submit" busy={signIn.busy} disabled={!text}>
          {t("login.pasteSubmit")}
        </Button>
        <Button variant="outline" onClick={onCancel}>
          {t("common.cancel")}
        </Button>
      </div>
    </Form>
  );
}
