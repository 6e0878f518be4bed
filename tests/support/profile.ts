import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createProfile, type Profile } from "../../dev/profile";

/** A throw-away profile. Its methods take paths from the home folder, such as ".codex/config.toml". */
export interface TestProfile extends Profile {
  path(path: string): string;
  exists(path: string): boolean;
  read(path: string): string;
  /** Creates missing folders too. */
  write(path: string, content: string | Buffer): void;
  remove(): Promise<void>;
}

export function createTestProfile(adminUrl: string, homeName?: string): TestProfile {
  const profile = createProfile(mkdtempSync(join(tmpdir(), "tarvel-")), adminUrl, homeName);
  const path = (relative: string) => resolve(profile.home, relative);
  return {
    ...profile,
    path,
    exists: (file) => existsSync(path(file)),
    read: (file) => readFileSync(path(file), "utf8"),
    write(file, content) {
      mkdirSync(dirname(path(file)), { recursive: true });
      writeFileSync(path(file), content);
    },
    // A child of the program may still be writing its last files.
    remove: () => rm(profile.root, { recursive: true, force: true, maxRetries: 5 }),
  };
}
