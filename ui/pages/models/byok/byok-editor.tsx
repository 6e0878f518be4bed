import { KeyRound, Plus } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard } from "@/components/card";
import { Notice } from "@/components/notice";
import { Section } from "@/components/page";
import { EmptyState, LoadingState } from "@/components/states";
import type { Plan } from "@/spine/data/profile";
import { ChannelForm } from "./channel-form";
import { ChannelRow } from "./channel-row";
import { emptyForm, presetModelsText } from "./channels";
import { canEdit, canSave, type ByokEditor as Editor, type EditorState } from "./editor";
import { useByokEditor } from "./use-byok-editor";

/** The member's own provider keys. `primary` marks it as the way forward, for a workspace without models. */
export function ByokEditor({ primary }: { primary: boolean }) {
  const { t } = useTranslation("translation", { keyPrefix: "byok" });
  const { plan, editor, state } = useByokEditor();

  if (plan === "team") {
    return (
      <Section title={t("section")}>
        <Notice tone="warning" data-testid="byok-team-readonly">
          {t("teamManaged")} {t("teamWarning")}
        </Notice>
      </Section>
    );
  }
  if (!plan) {
    return (
      <Section title={t("section")}>
        <p data-testid="byok-plan-loading" className="text-muted-foreground text-xs">
          {t("planLoading")}
        </p>
      </Section>
    );
  }
  return <ChannelEditor plan={plan} primary={primary} editor={editor} state={state} />;
}

interface ChannelEditorProps {
  plan: Plan;
  primary: boolean;
  editor: Editor;
  state: EditorState;
}

function ChannelEditor({ plan, primary, editor, state }: ChannelEditorProps) {
  const { t } = useTranslation("translation", { keyPrefix: "byok" });
  const [form, setForm] = useState(() => emptyForm(plan));
  const [formOpen, setFormOpen] = useState(false);
  const { channels, saving, status } = state;
  const enabled = channels.filter((channel) => channel.enabled);
  const empty = channels.length === 0;

  function toggleForm() {
    setFormOpen(!formOpen);
    editor.clearStatus();
  }
  function add() {
    if (!editor.add(form)) return;
    setFormOpen(false);
    setForm(emptyForm(plan, form.provider, presetModelsText(form.provider)));
  }

  const actions = (
    <>
      <Badge>{t("channelCount", { count: enabled.length })}</Badge>
      <Button
        variant={primary && !formOpen && empty ? "brand" : "outline"}
        size="xs"
        data-testid="byok-add-channel"
        aria-expanded={formOpen}
        disabled={!canEdit(state)}
        onClick={toggleForm}
      >
        <Plus />
        {t("addChannel")}
      </Button>
    </>
  );

  return (
    <Section title={t("section")} action={actions} data-testid="byok-channel-list">
      {enabled.some((channel) => channel.provider === "deepseek") && (
        <Notice tone="warning" data-testid="byok-deepseek-warning">
          {t("deepseekWarning")}
        </Notice>
      )}
      {formOpen && (
        <ChannelForm
          form={form}
          plan={plan}
          primary={primary}
          onChange={setForm}
          onCancel={() => {
            setFormOpen(false);
            setForm(emptyForm(plan));
          }}
          onAdd={add}
        />
      )}
      <StoredChannels state={state} editor={editor} />
      <div className="flex items-center justify-end gap-3">
        <p role="status" data-testid="byok-status" className="wrap-anywhere min-w-0 flex-1 text-muted-ink text-xs">
          {status?.()}
        </p>
        <Button
          variant={primary && !formOpen && !empty ? "brand" : "default"}
          size="sm"
          data-testid="byok-save"
          busy={saving}
          disabled={!canSave(state)}
          onClick={() => editor.save()}
        >
          {t(saving ? "saving" : "save")}
        </Button>
      </div>
    </Section>
  );
}

function StoredChannels({ state, editor }: { state: EditorState; editor: Editor }) {
  const { t } = useTranslation();
  const { channels, stored, loadError } = state;

  if (stored === "loading") return <LoadingState label={t("common.loading")} className="py-4" />;
  if (stored === "unknown") {
    return (
      <Notice tone="error" data-testid="byok-load-error">
        {t("byok.loadFailed", { msg: loadError })}
      </Notice>
    );
  }
  return (
    <>
      {stored === "refused" && (
        <Notice tone="error" data-testid="byok-load-error">
          {t("byok.loadRefused", { msg: loadError })}
        </Notice>
      )}
      {channels.length === 0 ? (
        <EmptyState icon={KeyRound} label={t("byok.empty")} className="rounded-xl border border-dashed py-5" />
      ) : (
        <RowCard>
          {channels.map((channel, position) => (
            <ChannelRow
              key={channel.id}
              channel={channel}
              position={position}
              isLast={position === channels.length - 1}
              editor={editor}
            />
          ))}
        </RowCard>
      )}
    </>
  );
}
