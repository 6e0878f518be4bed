export function delay(milliseconds: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

/** The first answer of `find` that is something, or undefined when there is none in time. */
export async function poll<Found>(
  find: () => Found | null | undefined | false,
  { everyMs, forMs }: { everyMs: number; forMs: number },
): Promise<Found | undefined> {
  const deadline = Date.now() + forMs;
  while (Date.now() < deadline) {
    const found = find();
    if (found) return found;
    await delay(everyMs);
  }
  return undefined;
}
