import { LoaderCircle } from "lucide-react";
import { withCallerClasses } from "./class-names";

export function Spinner({ className }: { className?: string }) {
  return <LoaderCircle className={withCallerClasses("size-4 shrink-0 animate-spin", className)} />;
}
