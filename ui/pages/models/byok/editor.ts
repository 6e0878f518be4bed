import { t } from "i18next";
import { invokeCommand } from "@/spine/commands";
import type { Plan } from "@/spine/data/profile";
import { errorText, hasKind } from "@/spine/error-text";
import { createStore } from "@/spine/store";
import type { LiveText } from "@/translations/language";
import {
  type Channel,
  type ChannelForm,
  channelFromForm,
  type EditablePlan,
  fromWire,
  moveChannel,
  normalizeChannels,
  toWire,
} from "./channels";

/**
 * What the editor knows of the stored list. Until a load succeeds it is "unknown", and a save would replace keys
 * that nobody has seen. A stored list that the program refuses to read is "refused": saving is its only repair.
 */
export type StoredList = "loading" | "known" | "unknown" | "refused";

export interface EditorState {
  plan: EditablePlan | undefined;
  channels: Channel[];
  stored: StoredList;
  loadError: string;
  saving: boolean;
  status: LiveText | undefined;
}

/** Edits of a list that is not known yet would be lost to the load, or saved over keys that nobody has seen. */
export function canEdit({ plan, stored }: EditorState): boolean {
  return plan !== undefined && (stored === "known" || stored === "refused");
}

export function canSave(state: EditorState): boolean {
  return canEdit(state) && !state.saving;
}

/** The channel list of the models page, which changes only locally until it is saved. */
export function createByokEditor() {
  const store = createStore<EditorState>({
    plan: undefined,
    channels: [],
    stored: "loading",
    loadError: "",
    saving: false,
    status: undefined,
  });
  // Each load and save belongs to one plan; an answer for an earlier plan, or for a page that is gone, is dropped.
  let generation = 0;

  async function load(plan: EditablePlan): Promise<void> {
    const mine = ++generation;
    store.update({ channels: [], stored: "loading", loadError: "" });
    try {
      const stored = await invokeCommand("list_byok_channels", { plan });
      if (mine !== generation) return;
      store.update({ channels: normalizeChannels(stored.map(fromWire), plan), stored: "known" });
    } catch (failure) {
      if (mine !== generation) return;
      const loadError = errorText(failure);
      store.update({ stored: hasKind(failure, "stored_list_refused") ? "refused" : "unknown", loadError });
    }
  }

  function edit(change: (channels: Channel[], plan: EditablePlan) => Channel[]): void {
    const { plan, channels } = store.get();
    if (plan) store.update({ channels: normalizeChannels(change(channels, plan), plan) });
  }

  return {
    store,

    /** Loads the list for Basic and Pro; any other plan, or none yet, edits nothing. */
    setPlan(plan: Plan | undefined): void {
      const editable = plan === "basic" || plan === "pro" ? plan : undefined;
      store.update({ plan: editable, status: undefined });
      if (editable) void load(editable);
      else generation++;
    },

    /** A sync may have confirmed the plan that the last load was refused for. */
    retryAfterSync(): void {
      const { plan, stored } = store.get();
      if (plan && stored === "unknown") void load(plan);
    },

    /** Appends the channel, or says what is missing. Answers whether it was added. */
    add(form: ChannelForm): boolean {
      const state = store.get();
      const { plan, channels } = state;
      if (!plan || !canEdit(state)) return false;
      const channel = channelFromForm(form, plan, channels.length);
      if (!channel) {
        store.update({ status: () => t("byok.formRequired") });
        return false;
      }
      edit((list) => [...list, channel]);
      store.update({ status: undefined });
      return true;
    },

    move(id: string, offset: -1 | 1): void {
      edit((channels, plan) => moveChannel(channels, id, offset, plan));
    },

    remove(id: string): void {
      edit((channels) => channels.filter((channel) => channel.id !== id));
    },

    setFallback(id: string, fallbackEnabled: boolean): void {
      edit((channels) => channels.map((channel) => (channel.id === id ? { ...channel, fallbackEnabled } : channel)));
    },

    clearStatus(): void {
      store.update({ status: undefined });
    },

    /** Stores the whole list, then configures Codex from it. */
    async save(): Promise<void> {
      const state = store.get();
      const { plan } = state;
      if (!plan || !canSave(state)) return;
      const mine = generation;
      store.update({ saving: true, status: undefined });
      try {
        const sent = normalizeChannels(state.channels, plan).map(toWire);
        const stored = (await invokeCommand("save_byok_channels", { channels: sent, plan })) ?? sent;
        const summary = await invokeCommand("apply_byok_channels", { channels: stored, plan });
        if (mine !== generation) return;
        const models = summary?.models_written ?? 0;
        store.update({
          channels: normalizeChannels(stored.map(fromWire), plan),
          stored: "known",
          loadError: "",
          status: () => t("byok.saved", { models }),
        });
      } catch (failure) {
        const msg = errorText(failure);
        if (mine === generation) store.update({ status: () => t("byok.saveFailed", { msg }) });
      } finally {
        store.update({ saving: false });
      }
    },

    /** For a page that is left: whatever is still under way changes nothing. */
    stop(): void {
      generation++;
    },
  };
}

export type ByokEditor = ReturnType<typeof createByokEditor>;
