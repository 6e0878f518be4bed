import { readStored, writeStored } from "./storage";

export type Theme = "light" | "dark" | "system";

export function readTheme(): Theme {
  const stored = readStored("tarvel_theme");
  return stored === "light" || stored === "dark" ? stored : "system";
}

export function applyTheme(theme: Theme): void {
  const { classList } = document.documentElement;
  classList.toggle("light", theme === "light");
  classList.toggle("dark", theme === "dark");
}

export function chooseTheme(theme: Theme): void {
  writeStored("tarvel_theme", theme);
  applyTheme(theme);
}
