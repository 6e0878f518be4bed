import { useEffect, useState } from "react";
import { ignore } from "./error-text";
import { callHost } from "./host";

/** The desktop program's version; empty until it is known. */
export function useAppVersion(): string {
  const [version, setVersion] = useState("");
  useEffect(() => {
    callHost("app|version").then(setVersion, ignore);
  }, []);
  return version;
}
