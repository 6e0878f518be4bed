import { delay } from "../delay";

/** A sign-in check that answers within this goes straight to its screen, without the loading screen between. */
const LONGEST_WAIT_MS = 300;

/**
 * Resolves when the first render can draw its screen once, rather than the loading screen and then that. It does not
 * wait for the fonts: asking for a face makes the web view resolve the whole style sheet there and then.
 */
export function firstScreenReady(signInChecked: Promise<void>): Promise<unknown> {
  return Promise.race([signInChecked, delay(LONGEST_WAIT_MS)]);
}
