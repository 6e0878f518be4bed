/** Every key that the page keeps in the web view, and for how long. None of them ever holds a secret. */
const AREAS = {
  tarvel_lang: "localStorage",
  tarvel_theme: "localStorage",
  "tarvel.models.catalog": "localStorage",
  "tarvel.updateLastChecked": "localStorage",
  tarvel_error_reporting: "localStorage",
  tarvel_relocate_dismissed: "localStorage",
  "tarvel.restartCodexDismissed": "sessionStorage",
} as const;

type StorageKey = keyof typeof AREAS;

/** Storage that cannot be read counts as empty. */
export function readStored(key: StorageKey): string | null {
  try {
    return globalThis[AREAS[key]].getItem(key);
  } catch {
    return null;
  }
}

/** Null removes the key. */
export function writeStored(key: StorageKey, value: string | null): void {
  try {
    if (value === null) globalThis[AREAS[key]].removeItem(key);
    else globalThis[AREAS[key]].setItem(key, value);
  } catch {
    // The choice still holds for the running page.
  }
}
