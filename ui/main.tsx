import "./styles/index.css";
import "./translations/language";
import { createRoot } from "react-dom/client";
import { BootReporter } from "./spine/boot/handshake";
import { startPage } from "./spine/boot/start-page";
import { RootView } from "./spine/root-view";

startPage();

const root = document.getElementById("root");
if (!root) throw new Error("The start page has no root element");
createRoot(root).render(
  <BootReporter>
    <RootView />
  </BootReporter>,
);
