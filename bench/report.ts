// Speed is judged as a ratio of two measurements of one run, so that the verdict holds on any machine.

type Work = () => unknown;

export function median(samples: number[]): number {
  const sorted = samples.toSorted((a, b) => a - b);
  const middle = (sorted.length - 1) / 2;
  return ((sorted[Math.floor(middle)] ?? Number.NaN) + (sorted[Math.ceil(middle)] ?? Number.NaN)) / 2;
}

export async function elapsedMs(work: Work): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

/** The median time of each piece of work, after a warm-up. They take turns, so that a busy moment hits all alike. */
export async function medianTimes<Name extends string>(
  works: Record<Name, Work>,
  rounds = 9,
): Promise<Record<Name, number>> {
  const timings = Object.entries<Work>(works).map(([name, work]) => ({ name, work, samples: [] as number[] }));
  for (const { work } of timings) await work();
  for (let round = 0; round < rounds; round++) {
    for (const { work, samples } of timings) samples.push(await elapsedMs(work));
  }
  return Object.fromEntries(timings.map(({ name, samples }) => [name, median(samples)])) as Record<Name, number>;
}

/** Prints `measured / baseline` beside the most it may be. A missed target makes the process exit with 1. */
export function report(name: string, measured: number, baseline: number, target: number, unit = "ms"): void {
  const ratio = measured / baseline;
  const met = ratio <= target;
  const short = (value: number) => Number(value.toPrecision(3));
  const amounts = `${short(measured)} ${unit} / ${short(baseline)} ${unit}`;
  console.log(`${met ? "met   " : "MISSED"}  ${name}: ${short(ratio)} (${amounts}), target at most ${short(target)}`);
  if (!met) process.exitCode = 1;
}
