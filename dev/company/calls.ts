import { randomUUID } from "node:crypto";
import { gatewayPath } from "./addresses";
import { withGatewayToken } from "./gateway";
import { content, type Routes, refusal } from "./route";

const callsPath = `${gatewayPath}/realtime/calls`;

/** The gateway's voice calls. It carries no sound: a test lends it a WebRTC peer. */
export const callRoutes: Routes = {
  [`POST ${callsPath}`]: withGatewayToken(async (request, state) => {
    if (!state.answerOffer) return refusal(503, "no_voice_peer");
    const answer = content("application/sdp", await state.answerOffer(String(request.json.sdp)), 201);
    const id = `rtc_${randomUUID()}`;
    state.openCalls.add(id);
    return { ...answer, headers: { ...answer.headers, Location: `${request.origin}${callsPath}/${id}` } };
  }),
  [`DELETE ${callsPath}/*`]: withGatewayToken((request, state) =>
    state.openCalls.delete(request.path.slice(callsPath.length + 1))
      ? { status: 204, body: "" }
      : refusal(404, "no_call"),
  ),
};
