// The page's end of the bridge, injected before any script of the page runs.
// It speaks over `chrome.webview`: WebView2 provides that object, and every other web view we use imitates it.
(() => {
  const transport = window.chrome?.webview;
  if (!transport || window.__TARVEL_BRIDGE__) return;

  const calls = new Map();
  const channels = new Map();
  const eventHandlers = new Set();
  // Ids start at a random point, so that a late answer to the document before a reload matches nothing.
  let nextId = Math.floor(Math.random() * 2 ** 32) * 2 ** 16;

  transport.addEventListener("message", ({ data }) => {
    if ("event" in data) {
      for (const handler of [...eventHandlers]) handler(data);
    } else if ("channel" in data) {
      channels.get(data.channel)?.(data.message);
    } else {
      const call = calls.get(data.id);
      calls.delete(data.id);
      if (data.ok) call?.resolve(data.value);
      else call?.reject(data.error);
    }
  });

  // Half a surrogate pair is not valid in the host's JSON, and would leave the call unanswered.
  const wellFormed = (_key, value) => (typeof value === "string" ? (value.toWellFormed?.() ?? value) : value);

  window.__TARVEL_BRIDGE__ = Object.freeze({
    invoke: (cmd, args = {}) =>
      new Promise((resolve, reject) => {
        const id = nextId++;
        calls.set(id, { resolve, reject });
        transport.postMessage(JSON.stringify({ id, cmd, args }, wellFormed));
      }),
    onEvent(handler) {
      eventHandlers.add(handler);
      return () => eventHandlers.delete(handler);
    },
    openChannel(handler) {
      const id = nextId++;
      channels.set(id, handler);
      return { id, close: () => channels.delete(id) };
    },
  });
})();
