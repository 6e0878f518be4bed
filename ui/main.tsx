import "./styles/index.css";
import { firstScreenReady } from "./spine/boot/first-screen";
import { startPage } from "./spine/boot/start-page";

// Most of the page's script is loaded only once the sign-in check has been asked for, so that the check's answer comes
// in while that script is read, rather than after it has run.
const ready = firstScreenReady(startPage());
void Promise.all([import("./render-page"), ready]).then(([{ renderPage }]) => renderPage());
