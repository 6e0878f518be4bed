import { type ClassValue, clsx } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class names; of two that set the same property, the later wins. */
export function cn(...classes: ClassValue[]): string {
  return twMerge(clsx(classes));
}

/**
 * A component's own classes, which never set one property twice, with the caller's merged over them. Merging waits for
 * a caller's classes because the merger's first use builds its tables of every utility, which the first screen, drawn
 * from such components alone, need not wait for.
 */
export function withCallerClasses(own: string, caller: string | undefined): string {
  return caller ? twMerge(own, caller) : own;
}
