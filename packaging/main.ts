// The second half of packaging/package, once the programs are built.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import packageJson from "../package.json" with { type: "json" };
import { codexPrograms } from "./codex";
import { windowsBuild } from "./folders";
import { makeInstaller } from "./installer";
import { signRelease } from "./manifest";

const [settingsFile = "", secretKey] = process.argv.slice(2);
const settings = JSON.parse(readFileSync(settingsFile, "utf8"));
const { version } = packageJson;
const file = join(windowsBuild, "tarvel-setup.exe");
const manifestFile = join(windowsBuild, "latest.json");

// An earlier run's would describe another installer.
for (const stale of [manifestFile, `${file}.minisig`]) rmSync(stale, { force: true });

console.log(`Packing ${file} (this takes a few minutes)`);
makeInstaller({ file, version, identifier: settings.identifier, codex: codexPrograms(), compressed: true });

if (secretKey) {
  writeFileSync(manifestFile, `${JSON.stringify(signRelease(file, version, secretKey, settings), null, 2)}\n`);
  console.log(`Signed. Publish it and ${manifestFile} under ${settings.downloadUrl}/tarvel/`);
}
