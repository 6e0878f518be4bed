import i18next, { type ParseKeys } from "i18next";
import { initReactI18next } from "react-i18next";
import { readStored, writeStored } from "@/spine/storage";
import { type Language, type Table, tableOf } from "./section";
import * as sections from "./sections";

declare module "i18next" {
  interface CustomTypeOptions {
    resources: { translation: Table<typeof sections> };
  }
}

export type TextKey = ParseKeys;
/** A text that is kept for later and translated when it is drawn, so that it follows a change of language. */
export type LiveText = () => string;
export type LanguageChoice = Language | "system";

export function readLanguageChoice(): LanguageChoice {
  const stored = readStored("tarvel_lang");
  return stored === "zh" || stored === "en" ? stored : "system";
}

export function detectLanguage(): Language {
  const choice = readLanguageChoice();
  if (choice !== "system") return choice;
  const tag = globalThis.navigator?.language;
  return !tag || /^zh/i.test(tag) ? "zh" : "en";
}

export function currentLanguage(): Language {
  return i18next.language === "en" ? "en" : "zh";
}

export function setLanguage(language: Language): void {
  writeStored("tarvel_lang", language);
  void i18next.changeLanguage(language);
}

export function chooseLanguage(choice: LanguageChoice): void {
  writeStored("tarvel_lang", choice === "system" ? null : choice);
  void i18next.changeLanguage(choice === "system" ? detectLanguage() : choice);
}

// Screen readers and the choice of CJK glyphs go by the document's language.
i18next.on("languageChanged", (language) => globalThis.document?.documentElement.setAttribute("lang", language));

void i18next.use(initReactI18next).init({
  resources: { zh: { translation: tableOf(sections, "zh") }, en: { translation: tableOf(sections, "en") } },
  lng: detectLanguage(),
  fallbackLng: "zh",
  initAsync: false,
  // React escapes text when it draws it.
  interpolation: { escapeValue: false },
});
