import { agentVersion } from "../../dev/agent";
import { layOutProgramsBesideNewestAgent } from "./programs";

/** Set up once before a run of the tests: on the newest agent, our programs need it beside them. */
export default function setUp(): void {
  if (agentVersion === "newest") layOutProgramsBesideNewestAgent();
}
