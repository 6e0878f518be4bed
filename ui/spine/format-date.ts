import { currentLanguage } from "@/translations/language";

/** A date text in the user's language. A text that is no date stays as it is. */
export function formatDate(text: string, options: Intl.DateTimeFormatOptions): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleString(currentLanguage(), options);
}

// Made once, on first use: a list asks for hundreds of these, and the first screen for none.
let shortFormat: Intl.DateTimeFormat | undefined;

/** The day and time for a row of a list, as the system writes them. A text that is no date stays as it is. */
export function shortDateTime(text: string): string {
  const time = Date.parse(text);
  if (Number.isNaN(time)) return text;
  shortFormat ??= new Intl.DateTimeFormat(undefined, {
    month: "short",
    day: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  });
  return shortFormat.format(time);
}
