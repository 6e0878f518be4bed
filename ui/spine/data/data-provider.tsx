import { createContext, type ReactNode, useContext, useEffect, useState } from "react";
import { invokeCommand } from "../commands";
import { createStore, type Store, useStore } from "../store";
import { startAccountUpkeep } from "./account-upkeep";
import { type AppData, initialAppData } from "./app-data";
import { connectGateway } from "./gateway";
import { followCodexStatus, followMcpServers, loadLocalState } from "./local-state";
import { createRefreshController } from "./refresh";

export interface ActivityRefresh {
  refreshActivity(options?: { force: boolean }): Promise<void>;
  isRefreshing: boolean;
  hasError: boolean;
}

/** Each sign-in gets stores of its own, so an answer that comes after sign-out reaches nobody. */
function createStores() {
  const data = createStore(initialAppData());
  const { refresh } = createRefreshController({
    load: () => invokeCommand("activity_log"),
    onStart: () => activity.update({ isRefreshing: true, hasError: false }),
    onSuccess: (events) => data.update({ activity: events }),
    onFailure: () => activity.update({ hasError: true }),
    onFinish: () => activity.update({ isRefreshing: false }),
  });
  const activity = createStore<ActivityRefresh>({ refreshActivity: refresh, isRefreshing: false, hasError: false });
  return { data, activity };
}

const Stores = createContext<ReturnType<typeof createStores> | undefined>(undefined);

export function DataProvider({ children }: { children: ReactNode }) {
  const [stores] = useState(createStores);

  useEffect(() => {
    const { data, activity } = stores;
    const stops = [connectGateway(data), startAccountUpkeep(data), followCodexStatus(data), followMcpServers(data)];
    loadLocalState(data);
    void activity.get().refreshActivity({ force: true });
    return () => {
      for (const stop of stops) stop();
    };
  }, [stores]);

  return <Stores value={stores}>{children}</Stores>;
}

function useStores() {
  const stores = useContext(Stores);
  if (!stores) throw new Error("The application data exists only inside the shell");
  return stores;
}

export function useAppData(): AppData {
  return useStore(useStores().data);
}

/** For a page that has read something anew, so that the other pages show it too. It replaces the named members. */
export function useUpdateAppData(): (change: Partial<AppData>) => void {
  return useStores().data.update;
}

/** For plain functions that read the application data and write what they have read anew. */
export function useAppDataStore(): Store<AppData> {
  return useStores().data;
}

export function useActivityRefresh(): ActivityRefresh {
  return useStore(useStores().activity);
}
