// Keeps the user from staring at a blank window: a page that does not get ready is reloaded once, and then replaced
// by a panel that says so. It needs nothing of the page's own scripts or styles, which may be what failed.
(() => {
  if (window.__TARVEL_BOOT__ || window !== window.top) return;

  const RETRIED_KEY = "tarvel.webview.boot-retried";
  const LIMIT_MS = 12_000;
  let timer;

  // Neither reporting nor storage may ever break the start.
  const quietly = (action) => {
    try {
      return action();
    } catch {
      return undefined;
    }
  };
  const report = (stage, detail) => {
    const args = { stage, detail: detail || null };
    quietly(() => window.__TARVEL_BRIDGE__?.invoke("webview_boot_event", args).catch(() => {}));
  };
  const isReady = () => document.documentElement.dataset.tarvelReady === "1";
  const forgetRetry = () => quietly(() => sessionStorage.removeItem(RETRIED_KEY));

  /** False also when the retry cannot be remembered, since the page would then reload for ever. */
  const claimRetry = () =>
    quietly(() => {
      if (sessionStorage.getItem(RETRIED_KEY) === "1") return false;
      sessionStorage.setItem(RETRIED_KEY, "1");
      return true;
    });

  function element(tag, style, ...children) {
    const node = document.createElement(tag);
    node.style.cssText = style;
    node.append(...children);
    return node;
  }

  function showFailurePanel() {
    const chinese = navigator.language.toLowerCase().startsWith("zh");
    const button = element(
      "button",
      "font:inherit;padding:6px 18px;border:1px solid GrayText;border-radius:8px;color:inherit;background:none;cursor:pointer",
      chinese ? "重新加载" : "Reload",
    );
    button.addEventListener("click", () => {
      report("user-reload");
      forgetRetry();
      location.reload();
    });
    const panel = element(
      "main",
      "position:fixed;inset:0;display:grid;place-content:center;justify-items:center;gap:12px;padding:24px;" +
        "color-scheme:light dark;color:CanvasText;background:Canvas;font:14px system-ui,sans-serif",
      element("strong", "font-size:22px;font-weight:700", "Tarvel"),
      element("p", "margin:0", chinese ? "Tarvel 未能完成启动。" : "Tarvel could not finish starting."),
      button,
    );
    panel.id = "tarvel-boot-status";
    panel.setAttribute("role", "alert");
    panel.setAttribute("aria-live", "assertive");
    document.getElementById("root")?.replaceChildren(panel);
  }

  function onTimeLimit() {
    if (isReady()) return;
    if (claimRetry()) {
      report("boot-reload");
      location.reload();
    } else {
      report("boot-timeout");
      showFailurePanel();
    }
  }

  function onDomReady() {
    report("dom-ready");
    timer = setTimeout(onTimeLimit, LIMIT_MS);
  }

  function ready(kind) {
    if (kind !== "login" && kind !== "workspace") return;
    document.documentElement.dataset.tarvelReady = "1";
    forgetRetry();
    clearTimeout(timer);
    report("ui-ready", kind);
  }

  window.addEventListener("error", ({ error }) => report("script-error", error?.name || "Error"));
  window.addEventListener("unhandledrejection", ({ reason }) =>
    report("unhandled-rejection", reason?.name || typeof reason),
  );
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", onDomReady, { once: true });
  else onDomReady();

  window.__TARVEL_BOOT__ = { ready, report };
  report("script-injected");
})();
