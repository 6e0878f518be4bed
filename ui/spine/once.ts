/** A function that runs `action` at its first call in the page's life, and from then on answers the same. */
export function once<Result>(action: () => Result): () => Result {
  let outcome: { result: Result } | undefined;
  return () => {
    outcome ??= { result: action() };
    return outcome.result;
  };
}
