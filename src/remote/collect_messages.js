// Runs in the window of the Codex desktop app, and gives the last messages on screen as JSON text.
(() => {
  const MESSAGE_LIKE = '[class*="message"],[class*="markdown"]';

  const marked = [...document.querySelectorAll("[data-message-author-role]")];
  const guessed = () =>
    [...document.querySelectorAll(MESSAGE_LIKE)].filter((element) => !element.parentElement?.closest(MESSAGE_LIKE));

  const texts = (marked.length > 0 ? marked : guessed())
    // biome-ignore lint/performance/useDomNodeTextContent: the phone is to see what the screen shows
    .map((element) => (element.innerText ?? "").trim())
    .filter((text) => text !== "")
    .filter((text, index, all) => text !== all[index - 1]);
  return JSON.stringify(texts.slice(-12));
})();
