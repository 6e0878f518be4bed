/**
 * The JSON of servers built on other platforms, whose libraries escape more than JavaScript does: PHP's `json_encode`
 * writes "/" as "\/" and every character beyond ASCII as "\u" with lower-case hex digits; .NET's encoder writes the
 * characters that HTML treats specially, "+" among them, and every character beyond ASCII as "\u" with upper-case ones.
 */
export type JsonLibrary = "php" | "dotnet";

const shortEscapes: Record<string, string> = {
  '"': '\\"',
  "\\": "\\\\",
  "\b": "\\b",
  "\f": "\\f",
  "\n": "\\n",
  "\r": "\\r",
  "\t": "\\t",
};

const dotnetEscaped = new Set(['"', "&", "'", "+", "<", ">", "`"]);

function unitEscape(unit: number, library: JsonLibrary): string {
  const hex = unit.toString(16).padStart(4, "0");
  return `\\u${library === "php" ? hex : hex.toUpperCase()}`;
}

function escapedUnit(unit: number, library: JsonLibrary): string {
  const character = String.fromCharCode(unit);
  if (library === "dotnet" && (dotnetEscaped.has(character) || unit > 0x7e)) return unitEscape(unit, library);
  if (library === "php" && character === "/") return "\\/";
  if (library === "php" && unit > 0x7f) return unitEscape(unit, library);
  return shortEscapes[character] ?? (unit < 0x20 ? unitEscape(unit, library) : character);
}

function spelledString(text: string, library: JsonLibrary): string {
  let spelled = "";
  for (let at = 0; at < text.length; at++) spelled += escapedUnit(text.charCodeAt(at), library);
  return `"${spelled}"`;
}

/** `value` as `library` writes it, compact. */
export function spelledJson(value: unknown, library: JsonLibrary): string {
  if (typeof value === "string") return spelledString(value, library);
  if (Array.isArray(value)) return `[${value.map((element) => spelledJson(element, library)).join(",")}]`;
  if (typeof value === "object" && value !== null) {
    const members = Object.entries(value).map(
      ([name, member]) => `${spelledString(name, library)}:${spelledJson(member, library)}`,
    );
    return `{${members.join(",")}}`;
  }
  return JSON.stringify(value);
}
