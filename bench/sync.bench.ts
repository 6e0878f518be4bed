import { startCompany } from "../dev/company/company";
import { Headless } from "../tests/support/headless";
import { createTestProfile } from "../tests/support/profile";
import { resyncConfig, withholdCatalog } from "../tests/support/sync";
import { medianTimes, report } from "./report";
import { generateRollouts, runOver } from "./rollouts";

// Every sync looks for rollouts to migrate, and nearly always finds none. Its time on them is what it takes longer than
// the same sync in a home without any.

const company = await startCompany();
// The agent's start-up time would drown the difference.
withholdCatalog(company);
const profiles = [createTestProfile(company.url), createTestProfile(company.url)] as const;
const [withRollouts, withNone] = [new Headless(profiles[0]), new Headless(profiles[1])];

try {
  const rollouts = generateRollouts(profiles[0].codexHome);
  await Promise.all([withRollouts.signIn(company), withNone.signIn(company)]);
  const times = await medianTimes(
    {
      withRollouts: () => resyncConfig(withRollouts, company),
      withNone: () => resyncConfig(withNone, company),
      head: () => runOver(rollouts, "head", "-qn", "20"),
    },
    31,
  );
  report("a sync's time on 1,000 rollouts / head -qn 20", times.withRollouts - times.withNone, times.head, 2);
} finally {
  await Promise.all([withRollouts.stop(), withNone.stop(), company.stop()]);
  await Promise.all(profiles.map((profile) => profile.remove()));
}
