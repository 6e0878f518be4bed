import { startCompany } from "../dev/company/company";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { medianTimes, report } from "./report";

// The page's cheap calls need neither the credential store nor Windows' tools, so a change that waits on the one, or a
// start of the phone remote that waits on the other, leaves their time as it was.

const company = await startCompany();
const profile = createTestProfile(company.url);
const app = new Headless(profile);

try {
  await app.signIn(company);
  const calls = {
    clearHandoff: () => app.invoke("clear_handoff"),
    bridgeStatus: () => app.invoke("bridge_status"),
    bridgeStop: () => app.invoke("bridge_stop"),
  };
  const idle = await medianTimes(calls, 31);

  const store = profile.holdStore();
  const storing = app.invoke("keychain_set", { key: "chatgpt_login_mode", value: "0" });
  await store.arrived;
  const tools = profile.holdTool("powershell");
  const starting = app.invoke("bridge_start").catch(() => {});
  await tools.arrived;
  const behind = await medianTimes(calls, 31);
  store.release();
  tools.release();
  await Promise.all([storing, starting]);

  report("clear_handoff behind a change that waits on the store / alone", behind.clearHandoff, idle.clearHandoff, 2);
  report("bridge_status behind a start that waits on a tool / alone", behind.bridgeStatus, idle.bridgeStatus, 2);
  report("bridge_stop behind a start that waits on a tool / alone", behind.bridgeStop, idle.bridgeStop, 2);
} finally {
  await app.stop();
  await company.stop();
  await profile.remove();
}
