import { execFileSync } from "node:child_process";
import { programPath } from "../tests/support/programs";
import { report } from "./report";

// Every line that the program writes is masked, so masking may grow only a little with the escapes of a server's
// answer, which are read in each spelling that they may stand for, and with the secrets that the program holds.

interface Timing {
  held: number;
  line: number;
  answer: number;
}

const [few, many] = execFileSync(programPath("masking-bench"), { encoding: "utf8" })
  .trim()
  .split("\n")
  .map((line) => JSON.parse(line) as Timing);
if (!few || !many) throw new Error("The masking bench printed no timings");
report(`masking an escaped answer / a line, ${many.held} secrets held`, many.answer, many.line, 3, "µs");
report(`masking a line, ${many.held} secrets held / ${few.held}`, many.line, few.line, 6, "µs");
