// A company in a process of its own, so that a test can give it a network of its own. It writes a line with its
// address and the tokens of a new session, and a line for each program that connects to its relay. Told {"vanish":
// true}, it makes the newest of those connections vanish. It ends when its input ends.
import { createInterface } from "node:readline";
import { startCompany } from "../../dev/company/company";

export interface CompanyProcessLine {
  url?: string;
  tokens?: object;
  /** How many programs have connected to the relay so far. */
  devices?: number;
  vanished?: true;
}

const write = (line: CompanyProcessLine) => process.stdout.write(`${JSON.stringify(line)}\n`);

const company = await startCompany();
company.relay.on("device", () => write({ devices: company.relay.devices.length }));
write({ url: company.url, tokens: company.issueTokens() });
for await (const line of createInterface(process.stdin)) {
  if (!JSON.parse(line).vanish) continue;
  company.relay.devices.at(-1)?.vanish();
  write({ vanished: true });
}
await company.stop();
