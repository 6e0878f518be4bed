/** Commas separate the arguments when there is one, so that an argument can hold a blank; else white space does. */
export function splitArguments(text: string): string[] {
  return text
    .split(text.includes(",") ? "," : /\s+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== "");
}
