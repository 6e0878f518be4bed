import type { Section } from "../section";

export const skills = {
  title: { zh: "技能商店", en: "Skill store" },
  emptyLabel: { zh: "技能商店即将上线", en: "Skill store coming soon" },
} as const satisfies Section;
