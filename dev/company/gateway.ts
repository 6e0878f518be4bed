import { randomUUID } from "node:crypto";
import { gatewayPath } from "./addresses";
import { bearerToken, content, type Handler, json, type Reply, type Request, type Routes } from "./route";
import type { CompanyState, OutputItem, Workspace } from "./state";

/** What a response to `request` reports having used: like a real model's count, its input grows with the request's. */
export function usageOf(request: Request) {
  const input_tokens = Math.ceil(JSON.stringify(request.json.input ?? "").length / 4);
  return { input_tokens, output_tokens: 8, total_tokens: input_tokens + 8 };
}

function gatewayError(status: number, code: string, message: string): Reply {
  return json({ error: { type: "invalid_request_error", code, message } }, status);
}

/** Answers 401 to a request without the gateway token of a workspace. */
export function withGatewayToken(
  handler: (request: Request, state: CompanyState, workspace: Workspace) => Reply | Promise<Reply>,
): Handler {
  return (request, state) => {
    const workspace = state.memberOf.find(({ gatewayToken }) => gatewayToken === bearerToken(request));
    return workspace ? handler(request, state, workspace) : gatewayError(401, "invalid_api_key", "Invalid token");
  };
}

function messageItem(text: string): OutputItem {
  return { type: "message", role: "assistant", id: `msg_${randomUUID()}`, content: [{ type: "output_text", text }] };
}

/** The events that announce a message and spell it out word by word. */
function messageProgress(item: OutputItem, text: string): OutputItem[] {
  const words = text.split(/(?<= )/);
  return [
    { type: "response.output_item.added", item: { ...item, content: [] } },
    ...words.map((delta) => ({ type: "response.output_text.delta", item_id: item.id, delta })),
  ];
}

/** The events that announce a model's reasoning and spell out each part of its summary. */
function reasoningProgress(item: OutputItem): OutputItem[] {
  const parts = Array.isArray(item.summary) ? (item.summary as { text: string }[]) : [];
  return [
    { type: "response.output_item.added", item: { ...item, summary: [] } },
    ...parts.flatMap(({ text }, summary_index) => [
      {
        type: "response.reasoning_summary_part.added",
        item_id: item.id,
        summary_index,
        part: { type: "summary_text" },
      },
      { type: "response.reasoning_summary_text.delta", item_id: item.id, summary_index, delta: text },
    ]),
  ];
}

function progressOf(item: OutputItem, answer: string | OutputItem[]): OutputItem[] {
  if (typeof answer === "string") return messageProgress(item, answer);
  return item.type === "reasoning" ? reasoningProgress(item) : [];
}

function respond(request: Request, state: CompanyState, workspace: Workspace): Reply {
  const model = String(request.json.model);
  if (!workspace.models.includes(model)) {
    return gatewayError(404, "model_not_found", `The model ${model} is not offered to this workspace`);
  }

  const answer = state.scriptedAnswers.shift() ?? state.modelAnswer;
  const output = typeof answer === "string" ? [messageItem(answer)] : answer;
  const response = { id: `resp_${randomUUID()}`, object: "response", model, metadata: { provider: "stand-in" } };
  const completed = { ...response, status: "completed", output, usage: usageOf(request) };
  if (request.json.stream !== true) return json(completed);

  const events = [
    { type: "response.created", response: { ...response, status: "in_progress" } },
    ...output.flatMap((item) => [...progressOf(item, answer), { type: "response.output_item.done", item }]),
    { type: "response.completed", response: completed },
  ];
  return content(
    "text/event-stream",
    events.map((event) => `event: ${event.type}\ndata: ${JSON.stringify(event)}\n\n`),
  );
}

export const gatewayRoutes: Routes = {
  [`GET ${gatewayPath}/models`]: withGatewayToken((_request, _state, { models }) =>
    json({ object: "list", data: models.map((id) => ({ id, object: "model" })) }),
  ),
  [`POST ${gatewayPath}/responses`]: withGatewayToken(respond),
};
