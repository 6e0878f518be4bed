// What ./run does once the program is built: the stand-in company, a throw-away profile, and Tarvel in it.
import { execFile } from "node:child_process";
import { once } from "node:events";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { agentPath } from "./agent";
import { builtInOrigin } from "./company/addresses";
import { type Company, startCompany } from "./company/company";
import { Desktop, waitFor } from "./desktop";

const tarvel = resolve(import.meta.dirname, "../builds/linux/bin/tarvel");
const screenshot = resolve(import.meta.dirname, "../builds/run-check.png");

async function openForThePerson(desktop: Desktop, company: Company): Promise<void> {
  const { home, codexHome } = desktop.profile;
  console.log(`Sign in as ${company.state.email}; the code that would be mailed appears here.
Once Codex shows as connected, ask the real agent, in another terminal:

  HOME=${home} CODEX_HOME=${codexHome} ${agentPath} exec --skip-git-repo-check hi

Quit from the tray or with Ctrl+C. The profile is then deleted.`);
  await once(desktop.launch(tarvel, [], { stdio: ["ignore", "inherit", "inherit"] }), "exit");
}

async function checkUnattended(desktop: Desktop, company: Company): Promise<void> {
  const reached = (stage: string) => waitFor(stage, () => desktop.bootStages().includes(stage));
  // With one workspace there is nothing for a person to choose.
  company.state.memberOf = [company.state.activeWorkspace];

  console.log("Opening Tarvel on a virtual display");
  desktop.launch(tarvel);
  await reached("ui-ready login");

  console.log("Signing in through a link");
  desktop.launch(tarvel, [company.signInLink()]);
  await reached("ui-ready workspace");
  const activityLog = join(desktop.profile.codexHome, "tarvel-activity.jsonl");
  await waitFor("the sync", () => existsSync(activityLog) && readFileSync(activityLog, "utf8").includes("config.sync"));

  console.log("Asking the real Codex agent");
  const options = { env: desktop.env, cwd: desktop.profile.home, timeout: 60_000 };
  const asked = promisify(execFile)(agentPath, ["exec", "--skip-git-repo-check", "hi"], options);
  asked.child.stdin?.end();
  const answer = (await asked).stdout.trim();
  desktop.screenshot(screenshot);
  console.log(`Codex answered: ${answer}\nScreenshot: ${screenshot}`);
  if (answer !== company.state.modelAnswer) throw new Error("That is not what the gateway said.");
}

const unattended = process.argv.includes("--check") || !(process.env.DISPLAY || process.env.WAYLAND_DISPLAY);
const interrupted = Promise.race([once(process, "SIGINT"), once(process, "SIGTERM")]).then(() => {
  if (unattended) throw new Error("Interrupted.");
});
const company = await startCompany({
  port: Number(new URL(builtInOrigin).port),
  onMail: ({ email, code }) => console.log(`Mail to ${email}: your sign-in code is ${code}`),
});
const desktop = await Desktop.start(unattended ? "virtual" : "the user's");
try {
  await Promise.race([(unattended ? checkUnattended : openForThePerson)(desktop, company), interrupted]);
} finally {
  await desktop.stop();
  await company.stop();
}
