import "./translations/language";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { drawFirstScreen } from "./spine/boot/first-screen";
import { BootReporter } from "./spine/boot/handshake";
import { RootView } from "./spine/root-view";

/** Draws the page in place of the start-up placeholder. */
function renderPage(): void {
  const root = document.getElementById("root");
  if (!root) throw new Error("The start page has no root element");
  // Rendered at once rather than in a task of its own, which the web view may let wait behind a frame.
  flushSync(() =>
    createRoot(root).render(
      <BootReporter>
        <RootView />
      </BootReporter>,
    ),
  );
}

// Within this script's run when the entry's waits are already over, so that the page's load event follows the first
// screen.
drawFirstScreen(renderPage);
