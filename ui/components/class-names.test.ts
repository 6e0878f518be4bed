import { twMerge } from "tailwind-merge";
import { describe, expect, it } from "vitest";
import { type ButtonSize, type ButtonVariant, buttonClasses } from "./button";
import { withCallerClasses } from "./class-names";
import { CONTROLS } from "./fields";
import { NOTICE, TONES } from "./notice";

// Records, so that a size or variant added to the button and left out here fails the type check.
const SIZES = Object.keys({
  default: true,
  sm: true,
  xs: true,
  icon: true,
  "icon-sm": true,
  "icon-xs": true,
  inline: true,
} satisfies Record<ButtonSize, true>) as ButtonSize[];
const VARIANTS = Object.keys({
  default: true,
  brand: true,
  outline: true,
  ghost: true,
  destructive: true,
  link: true,
} satisfies Record<ButtonVariant, true>) as ButtonVariant[];

describe("withCallerClasses", () => {
  // Their classes are used unmerged, so two that set one property would leave the winner to the stylesheet's order.
  it.each([
    ...SIZES.flatMap((size) => VARIANTS.map((variant) => [`button ${size} ${variant}`, buttonClasses(size, variant)])),
    ...Object.entries(CONTROLS).map(([kind, classes]) => [`${kind} control`, classes]),
    ...Object.entries(TONES).map(([tone, classes]) => [`${tone} notice`, `${NOTICE} ${classes}`]),
  ])("finds nothing to merge in the own classes of a %s", (_, own) => {
    expect(twMerge(own)).toBe(own);
  });

  it("lets a caller's classes win over the component's own", () => {
    const merged = withCallerClasses(buttonClasses("default", "default"), "h-10 px-0").split(" ");
    expect(merged).toEqual(expect.arrayContaining(["h-10", "px-0"]));
    expect(merged).not.toContain("h-8");
    expect(merged).not.toContain("px-3");
  });
});
