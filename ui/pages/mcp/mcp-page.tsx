import { type FormEvent, useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";
import { Button } from "@/components/button";
import { RowCard } from "@/components/card";
import { Input } from "@/components/fields";
import { Page } from "@/components/page";
import type { McpServer } from "@/spine/records";
import { PAGE_ICONS } from "@/spine/shell/navigation";
import { type NewServer, useMcpServers } from "./use-mcp-servers";

export default function McpPage() {
  const { t } = useTranslation();
  const { servers, busy, add, remove } = useMcpServers();
  return (
    <Page
      icon={PAGE_ICONS.mcp}
      title={t("mcp.title")}
      action={servers && <Badge data-testid="mcp-count">{servers.length}</Badge>}
    >
      <div className="flex flex-col gap-2">
        <RowCard>
          {servers?.length === 0 && <p className="px-4 py-3 text-muted-foreground text-sm">{t("mcp.empty")}</p>}
          {servers?.map((server) => (
            <ServerRow key={server.name} server={server} busy={busy} onRemove={() => remove(server.name)} />
          ))}
          <AddForm busy={busy} onAdd={add} />
        </RowCard>
        <p className="wrap-anywhere text-muted-foreground text-xs">{t("mcp.footnote")}</p>
      </div>
    </Page>
  );
}

function ServerRow({ server, busy, onRemove }: { server: McpServer; busy: boolean; onRemove(): void }) {
  const { t } = useTranslation();
  const { name, command, args, managed } = server;
  return (
    <div data-testid={`mcp-row-${name}`} className="flex items-center gap-3 px-4 py-3">
      <div className="min-w-0 flex-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="wrap-anywhere font-medium font-mono text-sm">{name}</span>
          {managed && <Badge variant="brand">{t("mcp.managedTag")}</Badge>}
        </div>
        <div className="wrap-anywhere mt-0.5 font-mono text-muted-foreground text-xs">
          {[command, ...args].join(" ")}
        </div>
      </div>
      {!managed && (
        <Button variant="destructive" size="sm" disabled={busy} onClick={onRemove} data-testid={`mcp-remove-${name}`}>
          {t("mcp.delete")}
        </Button>
      )}
    </div>
  );
}

const NO_SERVER: NewServer = { name: "", command: "", args: "" };

function AddForm({ busy, onAdd }: { busy: boolean; onAdd(server: NewServer): Promise<boolean> }) {
  const { t } = useTranslation();
  const [server, setServer] = useState(NO_SERVER);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (await onAdd(server)) setServer(NO_SERVER);
  }

  const input = (field: keyof NewServer) => (
    <Input
      value={server[field]}
      onChange={({ target }) => setServer((old) => ({ ...old, [field]: target.value }))}
      placeholder={t(`mcp.${field}Placeholder`)}
      data-testid={`mcp-add-${field}`}
      className="font-mono placeholder:font-sans"
    />
  );

  return (
    <form onSubmit={submit} className="flex flex-col gap-2 px-4 py-3">
      <h2 className="font-medium text-sm">{t("mcp.addTitle")}</h2>
      <div className="grid grid-cols-2 gap-2">
        {input("name")}
        {input("command")}
      </div>
      <div className="flex gap-2">
        {input("args")}
        <Button type="submit" variant="brand" disabled={busy} data-testid="mcp-add-submit">
          {t(busy ? "mcp.adding" : "mcp.add")}
        </Button>
      </div>
    </form>
  );
}
