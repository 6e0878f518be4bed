import { delay } from "../delay";

/**
 * The faces that the first screens draw with. Until a face has loaded, the web view lays its text out in each family
 * of the stack in turn, which costs more than the wait: the program serves them from memory. `index.html` preloads
 * the files of these faces, and must follow when this list changes.
 */
const FIRST_FACES = ['1em "Inter Variable"', '1em "Geist Mono"'];
/** A sign-in check that answers within this goes straight to its screen, without the loading screen between. */
const LONGEST_WAIT_MS = 300;

let canDraw = false;
let whenCanDraw: Promise<unknown> = Promise.resolve();

/** Starts the waits after which the first render can draw its screen once, rather than the loading screen and then that. */
export function prepareFirstScreen(signInChecked: Promise<void>): void {
  const facesLoaded = Promise.allSettled(FIRST_FACES.map((face) => document.fonts.load(face)));
  whenCanDraw = Promise.race([Promise.all([signInChecked, facesLoaded]), delay(LONGEST_WAIT_MS)]).then(() => {
    canDraw = true;
  });
}

/** Draws the first screen as soon as it can be drawn once: at once when it already can, within the caller's turn. */
export function drawFirstScreen(draw: () => void): void {
  if (canDraw) draw();
  else void whenCanDraw.then(draw);
}
