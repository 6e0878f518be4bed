import "./styles/index.css";
import "./translations/language";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { firstScreenReady } from "./spine/boot/first-screen";
import { BootReporter } from "./spine/boot/handshake";
import { startPage } from "./spine/boot/start-page";
import { RootView } from "./spine/root-view";

const signInChecked = startPage();

const root = document.getElementById("root");
if (!root) throw new Error("The start page has no root element");
const reactRoot = createRoot(root);
// Rendered at once rather than in a task of its own, which the web view may let wait behind a frame.
void firstScreenReady(signInChecked).then(() =>
  flushSync(() =>
    reactRoot.render(
      <BootReporter>
        <RootView />
      </BootReporter>,
    ),
  ),
);
