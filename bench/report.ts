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

const short = (value: number) => Number(value.toPrecision(3));

function verdict(met: boolean, line: string): void {
  console.log(`${met ? "met   " : "MISSED"}  ${line}`);
  if (!met) process.exitCode = 1;
}

/** Prints `measured / baseline` beside the most it may be. A missed target makes the process exit with 1. */
export function report(name: string, measured: number, baseline: number, target: number, unit = "ms"): void {
  const ratio = measured / baseline;
  const amounts = `${short(measured)} ${unit} / ${short(baseline)} ${unit}`;
  verdict(ratio <= target, `${name}: ${short(ratio)} (${amounts}), target at most ${short(target)}`);
}

/** Prints an amount that does not depend on the machine's speed beside the most it may be, exiting with 1 above it. */
export function reportLimit(name: string, measured: number, limit: number, unit: string): void {
  verdict(measured <= limit, `${name}: ${short(measured)} ${unit}, at most ${short(limit)} ${unit}`);
}
