import { win32 } from "node:path";
import { afterEach, expect, test, vi } from "vitest";
import type { Bridge } from "@/spine/bridge";
import { prepareAppServerHome } from "./home";
import { startAppServer } from "./start";

const PROGRAMS = "C:\\Temp\\wx\\packages\\standalone\\current";
const AGENT = `${PROGRAMS}\\codex.exe`;
const CODE_HOST = `${PROGRAMS}\\codex-code-mode-host.exe`;
const SHIPPED_CODE_HOST = "C:\\App\\binaries\\codex-code-mode-host-x86_64-pc-windows-msvc.exe";

/** A Windows host whose files are in memory, and whose child never answers. */
function installHost() {
  const files = new Map([
    ["C:\\App\\binaries\\codex-x86_64-pc-windows-msvc.exe", "agent"],
    [SHIPPED_CODE_HOST, "code host"],
  ]);
  const host = {
    "app|version": vi.fn(() => "1.0.0"),
    "path|resolve_directory": ({ directory }: { directory: string }) =>
      directory === "temp" ? "C:\\Temp\\" : "C:\\App",
    "path|join": ({ paths }: { paths: string[] }) => win32.join(...paths),
    "fs|mkdir": () => null,
    "fs|exists": ({ path }: { path: string }) => files.has(path),
    "fs|read_text_file": ({ path }: { path: string }) => files.get(path) ?? Promise.reject("not found"),
    "fs|write_text_file": ({ path, contents }: { path: string; contents: string }) => files.set(path, contents),
    "fs|copy_file": vi.fn(({ from, to }: { from: string; to: string }) => files.set(to, files.get(from) ?? "")),
    "shell|spawn": vi.fn(async () => 42),
    "shell|stdin_write": vi.fn(),
    "shell|kill": vi.fn(),
  };
  const bridge: Omit<Bridge, "onEvent"> = {
    invoke: async (command, args) => host[command.replace("plugin:", "") as keyof typeof host](args as never),
    openChannel: () => ({ id: 1, close() {} }),
  };
  vi.stubGlobal("window", { __TARVEL_BRIDGE__: bridge });
  return { host, files };
}

afterEach(() => void vi.unstubAllGlobals());

test("the programs are copied once for each version", async () => {
  const { host, files } = installHost();
  expect(await prepareAppServerHome()).toEqual({ path: "C:\\Temp\\wx", binaries: [AGENT, CODE_HOST] });
  files.set(SHIPPED_CODE_HOST, "newer code host");
  await prepareAppServerHome();
  expect([files.get(AGENT), files.get(CODE_HOST)]).toEqual(["agent", "code host"]);

  host["app|version"].mockReturnValue("1.1.0");
  await prepareAppServerHome();
  expect(files.get(CODE_HOST)).toBe("newer code host");
});

test("a copy that was cut short is made again, even where a whole one stood before", async () => {
  const { host, files } = installHost();
  await prepareAppServerHome();
  files.delete(AGENT);
  host["fs|copy_file"].mockImplementationOnce(({ to }) => {
    files.set(to, "ag");
    throw "disk full";
  });
  await expect(prepareAppServerHome()).rejects.toBe("disk full");

  await prepareAppServerHome();
  expect(files.get(AGENT)).toBe("agent");
});

test("nothing is started when a program is missing, or when the caller has left", async () => {
  const { host, files } = installHost();
  await expect(startAppServer(undefined, AbortSignal.abort("left"))).rejects.toBe("left");
  files.delete(SHIPPED_CODE_HOST);
  await expect(startAppServer()).rejects.toThrow("bundled app-server binary is unavailable: codex-code-mode-host");
  expect(host["shell|spawn"]).not.toHaveBeenCalled();
});

test("a child is killed when the caller leaves while the host is still starting it", async () => {
  const { host } = installHost();
  const lifetime = new AbortController();
  host["shell|spawn"].mockImplementation(async () => {
    await Promise.resolve();
    lifetime.abort();
    return 42;
  });
  await expect(startAppServer(undefined, lifetime.signal)).rejects.toMatchObject({ code: "CODEX_CLOSED" });
  await expect.poll(() => host["shell|kill"].mock.calls).toEqual([[{ pid: 42 }]]);
});

test("the host's refusal arrives unchanged, and a child that cannot be spoken to is killed", async () => {
  const { host } = installHost();
  host["shell|spawn"].mockRejectedValueOnce("not allowed");
  await expect(startAppServer()).rejects.toBe("not allowed");
  expect(host["shell|kill"]).not.toHaveBeenCalled();

  host["shell|stdin_write"].mockRejectedValue("broken pipe");
  await expect(startAppServer()).rejects.toBe("broken pipe");
  expect(host["shell|kill"].mock.calls).toEqual([[{ pid: 42 }]]);
});
