import type { TokenUsage } from "@/spine/records";

/** List prices in US dollars per million tokens. */
const PRICES = new Map([
  ["gpt-5-6-sol", { input: 5, output: 30 }],
  ["gpt-5-6-terra", { input: 2.5, output: 15 }],
  ["gpt-5-6-luna", { input: 1, output: 6 }],
  ["gpt-5-5", { input: 5, output: 30 }],
  ["gpt-5-4", { input: 2.5, output: 15 }],
  ["gpt-5-4-mini", { input: 0.75, output: 4.5 }],
  ["gpt-5-3-codex", { input: 2, output: 12 }],
  ["gpt-5-2", { input: 1.25, output: 10 }],
  ["gpt-5-1", { input: 1, output: 8 }],
]);
const DEFAULT_PRICE = { input: 5, output: 30 };

/** Tarvel's listing price as a share of the list price. */
const LISTING_FACTOR = 0.1;
const CACHED_INPUT_FACTOR = 0.1;

/** What a reply cost, by estimate. "≈" marks a model whose price we had to guess. */
export function costText({ input = 0, cached_input = 0, output = 0 }: Partial<TokenUsage>, model = ""): string {
  const listed = PRICES.get(model.replaceAll(".", "-"));
  const price = listed ?? DEFAULT_PRICE;
  const cached = Math.max(0, Math.min(cached_input, input));
  const inputCost = (input - cached) * price.input + cached * price.input * CACHED_INPUT_FACTOR;
  const dollars = ((inputCost + output * price.output) * LISTING_FACTOR) / 1_000_000;
  const amount = dollars >= 0.01 ? dollars.toFixed(2) : Number(dollars.toFixed(4));
  return `${listed ? "" : "≈"}$${amount}`;
}
