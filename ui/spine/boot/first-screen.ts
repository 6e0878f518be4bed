import { delay } from "../delay";

/**
 * The faces that the first screens draw with. Until a face has loaded, the web view lays its text out in each family
 * of the stack in turn, which costs more than the wait: the program serves them from memory. `index.html` preloads
 * the files of these faces, and must follow when this list changes.
 */
const FIRST_FACES = ['1em "Inter Variable"', '1em "Geist Mono"'];
/** A sign-in check that answers within this goes straight to its screen, without the loading screen between. */
const LONGEST_WAIT_MS = 300;

/** Resolves when the first render can draw its screen once, rather than the loading screen and then that. */
export function firstScreenReady(signInChecked: Promise<void>): Promise<unknown> {
  const facesLoaded = Promise.allSettled(FIRST_FACES.map((face) => document.fonts.load(face)));
  return Promise.race([Promise.all([signInChecked, facesLoaded]), delay(LONGEST_WAIT_MS)]);
}
