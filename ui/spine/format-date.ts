import { currentLanguage } from "@/translations/language";

/** A date text in the user's language. A text that is no date stays as it is. */
export function formatDate(text: string, options: Intl.DateTimeFormatOptions): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleString(currentLanguage(), options);
}
