// A link that asks for a new window opens in the user's browser or mail program, not in ours.
window.addEventListener("click", (event) => {
  if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) return;
  const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
  if (!link || !(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
  if (!["http:", "https:", "mailto:", "tel:"].includes(link.protocol)) return;
  event.preventDefault();
  window.__TARVEL_BRIDGE__?.invoke("plugin:opener|open_url", { url: link.href });
});
