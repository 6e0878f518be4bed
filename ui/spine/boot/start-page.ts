import { checkLoginStatus } from "../sign-in/session";
import { applyTheme, readTheme } from "../theme";
import { installErrorReports } from "./error-reports";

/**
 * Does what the first render needs. The sign-in check decides the first screen, so it is asked for before the rest;
 * the returned promise settles once it has answered.
 */
export function startPage(): Promise<void> {
  installErrorReports();
  applyTheme(readTheme());
  return checkLoginStatus();
}
