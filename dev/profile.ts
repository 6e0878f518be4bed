import { mkdirSync } from "node:fs";
import { delimiter, join } from "node:path";
import { relayPath } from "./company/addresses";
import { toolsFolder, WindowsMachine } from "./windows-tools/machine";

/** A user profile in a folder of its own, so that nothing run in it touches the real user's files. */
export interface Profile {
  root: string;
  home: string;
  codexHome: string;
  localAppData: string;
  windows: WindowsMachine;
  /** The whole environment for a program that runs in the profile. */
  env: NodeJS.ProcessEnv;
}

/** Variables that would lead a program to the real user's proxy, keys or settings. */
const personalVariable = /^(TARVEL_|CODEX_|OPENAI_)|_proxy$/i;

/** Our own environment without those. */
export function inheritedEnv(): NodeJS.ProcessEnv {
  return Object.fromEntries(Object.entries(process.env).filter(([name]) => !personalVariable.test(name)));
}

/** Lays a profile out in `root`, for a program whose admin server is at `adminUrl`. */
export function createProfile(root: string, adminUrl: string, homeName = "home"): Profile {
  const home = join(root, homeName);
  const folders = {
    HOME: home,
    USERPROFILE: home,
    CODEX_HOME: join(home, ".codex"),
    LOCALAPPDATA: join(home, "AppData/Local"),
    APPDATA: join(home, "AppData/Roaming"),
    TMPDIR: join(root, "tmp"),
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_CACHE_HOME: join(home, ".cache"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_STATE_HOME: join(home, ".local/state"),
    XDG_RUNTIME_DIR: join(root, "run"),
  };
  for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true, mode: 0o700 });

  const windows = new WindowsMachine(join(root, "windows"));
  const env = {
    ...inheritedEnv(),
    ...folders,
    PATH: toolsFolder + delimiter + process.env.PATH,
    WINDOWS_TOOLS_STATE: windows.folder,
    TARVEL_ADMIN_URL: adminUrl,
    TARVEL_RELAY_BASE: adminUrl.replace(/^http/, "ws") + relayPath,
  };
  return { root, home, codexHome: folders.CODEX_HOME, localAppData: folders.LOCALAPPDATA, windows, env };
}
