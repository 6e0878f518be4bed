/**
 * Calls `callback` on the next animation frame. A hidden window, as after a start at sign-in, draws no frames, so there
 * it is called at the next turn of the event loop. Returns the function that cancels the call.
 */
export function onNextFrame(callback: () => void): () => void {
  if (document.hidden) {
    const timer = setTimeout(callback);
    return () => clearTimeout(timer);
  }
  const frame = requestAnimationFrame(callback);
  return () => cancelAnimationFrame(frame);
}
