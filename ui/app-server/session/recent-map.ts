/** A map that keeps only its newest `limit` entries. Setting a key again makes it the newest. */
export class RecentMap<Value> extends Map<string, Value> {
  constructor(private readonly limit: number) {
    super();
  }

  override set(key: string, value: Value): this {
    this.delete(key);
    super.set(key, value);
    for (const oldest of this.keys()) {
      if (this.size <= this.limit) break;
      this.delete(oldest);
    }
    return this;
  }
}

export function deleteWhere<Key, Value>(map: Map<Key, Value>, matches: (value: Value) => boolean): void {
  for (const [key, value] of map) {
    if (matches(value)) map.delete(key);
  }
}
