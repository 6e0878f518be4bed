// Plays the feedback service's widget. The page checks this file's digest: see `feedbackSdkIntegrity` in settings.json.
(() => {
  const handlers = new Map();
  const announce = (event, detail) => setTimeout(() => handlers.get(event)?.(detail));

  const dialog = document.createElement("dialog");
  dialog.ariaLabel = "Stand-in feedback";
  dialog.innerHTML = '<form method="dialog"><p>The feedback form appears here.</p><button>Close</button></form>';
  dialog.addEventListener("close", () => announce("close"));

  let ready = false;
  const commands = {
    init() {
      ready = true;
      document.body.append(dialog);
    },
    on(event, handler) {
      handlers.set(event, handler);
      if (event === "ready" && ready) announce("ready");
    },
    identify: ({ ssoToken }) => announce("identify", { success: ssoToken.startsWith("sso-") }),
    open: () => dialog.showModal(),
    destroy() {
      handlers.clear();
      dialog.remove();
    },
  };

  const queued = window.Quackback?.q ?? [];
  window.Quackback = (command, ...args) => commands[command](...args);
  for (const call of queued) window.Quackback(...call);
})();
