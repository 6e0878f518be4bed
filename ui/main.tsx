import "./styles/index.css";
import { prepareFirstScreen } from "./spine/boot/first-screen";
import { runPageScript } from "./spine/boot/page-script";
import { startPage } from "./spine/boot/start-page";

// The sign-in check is asked for first. Its answer comes in while the web view reads the rest of the page's script,
// which then draws the first screen.
prepareFirstScreen(startPage());
runPageScript(() => import("./render-page"));
