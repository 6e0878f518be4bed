import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { waitFor } from "../../dev/desktop";
import { createProfile, type Profile } from "../../dev/profile";
import type { Tool } from "../../dev/windows-tools/machine";

/** Something slow that a command waits on, held until `release`. */
export interface Hold {
  /** Settles once something waits on it. */
  arrived: Promise<unknown>;
  release(): void;
}

/** A throw-away profile. Its methods take paths from the home folder, such as ".codex/config.toml". */
export interface TestProfile extends Profile {
  path(path: string): string;
  exists(path: string): boolean;
  read(path: string): string;
  /** Creates missing folders too. */
  write(path: string, content: string | Buffer): void;
  remove(): Promise<void>;
  /** Holds the stand-in for a Windows tool. */
  holdTool(tool: Tool): Hold;
  /** Holds every operation of the test program's credential store, as a vault being unlocked would. */
  holdStore(): Hold;
}

export function createTestProfile(adminUrl: string, homeName?: string): TestProfile {
  const profile = createProfile(mkdtempSync(join(tmpdir(), "tarvel-")), adminUrl, homeName);
  const path = (relative: string) => resolve(profile.home, relative);
  // Read by the credential store of `tarvel-headless`.
  const store = join(profile.root, "store");
  mkdirSync(store);
  const heldInStore = () => (existsSync(join(store, "held")) ? readFileSync(join(store, "held"), "utf8").length : 0);
  return {
    ...profile,
    env: { ...profile.env, TARVEL_TEST_STORE: store },
    path,
    exists: (file) => existsSync(path(file)),
    read: (file) => readFileSync(path(file), "utf8"),
    write(file, content) {
      mkdirSync(dirname(path(file)), { recursive: true });
      writeFileSync(path(file), content);
    },
    // A child of the program may still be writing its last files.
    remove: () => rm(profile.root, { recursive: true, force: true, maxRetries: 5 }),
    holdTool(tool) {
      const before = profile.windows.calls(tool).length;
      const { release } = profile.windows.hold(tool);
      return { arrived: waitFor(tool, () => profile.windows.calls(tool).length > before), release };
    },
    holdStore() {
      const before = heldInStore();
      writeFileSync(join(store, "holding"), "");
      return {
        arrived: waitFor("the credential store", () => heldInStore() > before),
        release: () => rmSync(join(store, "holding"), { force: true }),
      };
    },
  };
}
