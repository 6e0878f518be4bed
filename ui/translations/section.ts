export type Language = "zh" | "en";

/** One text in both languages, so that neither can be forgotten. */
type Text = Record<Language, string>;

/** A tree of texts, addressed by dotted keys. */
export interface Section {
  [name: string]: Text | Section;
}

export type Table<Node> = Node extends Text ? Node["en"] : { [Name in keyof Node]: Table<Node[Name]> };

/** The texts of one language, in the shape of the section. */
export function tableOf(section: Section, language: Language): object {
  return Object.fromEntries(
    Object.entries(section).map(([name, node]) => [
      name,
      typeof node[language] === "string" ? node[language] : tableOf(node as Section, language),
    ]),
  );
}
