function parse(version: string): { core: number[]; preRelease: string[] } {
  const [core = "", preRelease] = version.trim().replace(/^v/i, "").replace(/\+.*/s, "").split("-");
  return {
    core: core.split(".").map((piece) => Number(piece.match(/^\d+/)?.[0] ?? 0)),
    preRelease: preRelease ? preRelease.split(".") : [],
  };
}

function firstDifference<Piece>(a: Piece[], b: Piece[], compare: (a?: Piece, b?: Piece) => number): number {
  for (let index = 0; index < Math.max(a.length, b.length); index++) {
    const difference = compare(a[index], b[index]);
    if (difference !== 0) return difference;
  }
  return 0;
}

/** No piece comes before a number, and a number before a text. */
function comparePreReleasePieces(a?: string, b?: string): number {
  if (a === undefined || b === undefined) return a === undefined ? -1 : 1;
  const [aIsNumber, bIsNumber] = [/^\d+$/.test(a), /^\d+$/.test(b)];
  if (aIsNumber !== bIsNumber) return aIsNumber ? -1 : 1;
  return aIsNumber ? Number(a) - Number(b) : a.localeCompare(b);
}

/** Positive when `first` is newer, negative when it is older. It accepts any text, since people write change logs. */
export function compareVersions(first: string, second: string): number {
  const [a, b] = [parse(first), parse(second)];
  return (
    firstDifference(a.core, b.core, (x = 0, y = 0) => x - y) ||
    Number(a.preRelease.length === 0) - Number(b.preRelease.length === 0) ||
    firstDifference(a.preRelease, b.preRelease, comparePreReleasePieces)
  );
}
