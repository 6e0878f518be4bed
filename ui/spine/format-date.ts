import { currentLanguage } from "@/translations/language";

/** A date text in the user's language. A text that is no date stays as it is. */
export function formatDate(text: string, options: Intl.DateTimeFormatOptions): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleString(currentLanguage(), options);
}

// Made once: a list asks for hundreds of these.
const SHORT_FORMAT = new Intl.DateTimeFormat(undefined, {
  month: "short",
  day: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

/** The day and time for a row of a list, as the system writes them. A text that is no date stays as it is. */
export function shortDateTime(text: string): string {
  const time = Date.parse(text);
  return Number.isNaN(time) ? text : SHORT_FORMAT.format(time);
}
