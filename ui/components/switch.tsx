import { Switch as Primitive } from "radix-ui";
import type { ComponentProps } from "react";

export function Switch(props: Omit<ComponentProps<typeof Primitive.Root>, "className">) {
  return (
    <Primitive.Root
      className="flex h-5 w-9 shrink-0 cursor-pointer items-center rounded-full bg-ring/60 p-0.5 transition-colors disabled:cursor-not-allowed disabled:opacity-50 aria-checked:bg-brand-solid"
      {...props}
    >
      <Primitive.Thumb className="size-4 rounded-full bg-white shadow-sm transition-transform data-[state=checked]:translate-x-4" />
    </Primitive.Root>
  );
}
