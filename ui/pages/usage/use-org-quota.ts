import { useState } from "react";
import { invokeCommand } from "@/spine/commands";
import { ignore } from "@/spine/error-text";
import { useProgramEvent } from "@/spine/events";
import { ADMIN_BASE_URL } from "@/spine/settings";
import { type OrgQuota, readOrgQuota } from "./quota";

/** The organisation's last usable report, asked for each time the page opens; undefined until one arrives. */
export function useOrgQuota(): OrgQuota | undefined {
  const [quota, setQuota] = useState<OrgQuota>();
  useProgramEvent(
    "org-quota-status",
    (payload) => {
      const report = readOrgQuota(payload);
      if (report) setQuota(report);
    },
    () => invokeCommand("org_quota_status", { adminUrl: ADMIN_BASE_URL }).catch(ignore),
  );
  return quota;
}
