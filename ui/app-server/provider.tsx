import { createContext, type ReactNode, useContext, useEffect, useState } from "react";
import { ignore } from "@/spine/error-text";
import { type AppServer, startAppServer } from "./launch/start";

const AppServerContext = createContext<AppServer | null>(null);

/** Runs the page's own Codex app server for as long as it is mounted. */
export function AppServerProvider({ children }: { children: ReactNode }) {
  const [server, setServer] = useState<AppServer | null>(null);

  useEffect(() => {
    const lifetime = new AbortController();
    // Every page works without the server, so a failed start is no news to the user.
    startAppServer(undefined, lifetime.signal).then(setServer, ignore);
    return () => lifetime.abort();
  }, []);

  return <AppServerContext value={server}>{children}</AppServerContext>;
}

/** Null while the server is starting, and for good when it could not start. */
export function useAppServer(): AppServer | null {
  return useContext(AppServerContext);
}
