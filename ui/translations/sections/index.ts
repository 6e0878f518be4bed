export * from "./common";
export * from "./login";
export * from "./overview";
export * from "./shell";
export * from "./software";
export * from "./update";
