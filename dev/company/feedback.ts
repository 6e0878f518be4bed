import { readFileSync } from "node:fs";
import { feedbackPath } from "./addresses";
import { content, type Routes } from "./route";

const widget = readFileSync(new URL("feedback-widget.js", import.meta.url));

export const feedbackRoutes: Routes = {
  [`GET ${feedbackPath}/api/widget/sdk.js`]: () => content("text/javascript", widget),
};
