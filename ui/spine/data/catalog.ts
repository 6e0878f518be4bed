import { isRecord, parseJson } from "../json";
import { readStored, writeStored } from "../storage";

export interface Model {
  name: string;
  provider: string;
  kind: string;
  price: string;
}

export function guessProvider(model: string): string {
  if (/^claude/i.test(model)) return "anthropic";
  if (/^gemini/i.test(model)) return "google";
  return /^(gpt|o[134])|codex/i.test(model) ? "openai" : "";
}

export function modelNamed(name: string): Model {
  return { name, provider: guessProvider(name), kind: "", price: "" };
}

function isModel(entry: unknown): entry is Model {
  return isRecord(entry) && [entry.name, entry.provider, entry.kind, entry.price].every((v) => typeof v === "string");
}

/** The models of the last profile, to show until the next one arrives. */
export function readCatalog(): Model[] {
  const stored = parseJson(readStored("tarvel.models.catalog"));
  return Array.isArray(stored) ? stored.filter(isModel) : [];
}

export function storeCatalog(models: Model[]): void {
  writeStored("tarvel.models.catalog", JSON.stringify(models));
}
