import { once } from "node:events";
import { createServer } from "node:http";
import { chromium, type Page } from "@playwright/test";
import { WebSocketServer } from "ws";
import { chromiumPath } from "./chromium";

// Two things to put behind the debugging port of the Codex desktop app. The port is fixed: one at a time.

const PORT = 9223;

const chatPage = `
  <main><p data-message-author-role="assistant">Hello <b>&lt;b&gt;</b></p></main>
  <div class="ProseMirror" contenteditable="plaintext-only"></div>
  <script>
    document.querySelector(".ProseMirror").addEventListener("keydown", (event) => {
      if (event.key !== "Enter") return;
      event.preventDefault();
      const message = document.querySelector("main").appendChild(document.createElement("p"));
      message.dataset.messageAuthorRole = "user";
      message.textContent = event.target.textContent;
      event.target.textContent = "";
    });
  </script>`;

/** A real Chromium that shows a small chat. Closing the page's browser frees the port. */
export async function openChatWindow(): Promise<Page> {
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: [`--remote-debugging-port=${PORT}`] });
  const page = await browser.newPage();
  await page.setContent(chatPage);
  return page;
}

export interface ScriptedWindow {
  /** The methods called so far; for a key, its `type`. */
  calls: string[];
  /** The calls that go wrong, by those names. */
  faults: Record<string, "error" | "silence">;
  close(): Promise<void>;
}

/** A debugging port that misbehaves on demand. */
export async function openScriptedWindow(): Promise<ScriptedWindow> {
  const targets = [{ type: "worker" }, { type: "page", webSocketDebuggerUrl: `ws://127.0.0.1:${PORT}/page` }];
  const server = createServer((_, response) => response.end(JSON.stringify(targets))).listen(PORT, "127.0.0.1");
  await once(server, "listening");
  const sockets = new WebSocketServer({ server });
  const window: ScriptedWindow = {
    calls: [],
    faults: {},
    async close() {
      for (const socket of sockets.clients) socket.terminate();
      await once(server.close(), "close");
    },
  };

  sockets.on("connection", (socket) =>
    socket.on("message", (message) => {
      const { id, method, params } = JSON.parse(String(message));
      const name = params.type ?? method;
      window.calls.push(name);
      for (const noise of ["not JSON", '{"method":"Page.event"}', '{"id":99,"error":{}}']) socket.send(noise);
      if (window.faults[name] === "silence") return;
      socket.send(JSON.stringify(window.faults[name] ? { id, error: { code: -32000 } } : { id, result: {} }));
    }),
  );
  return window;
}
