import { useTranslation } from "react-i18next";
import { Badge } from "@/components/badge";

export function StatusBadge({ status }: { status: string }) {
  const { t } = useTranslation();
  if (status === "failed") return <Badge variant="destructive">{t("activity.status.failed")}</Badge>;
  return <Badge variant="success">{t("activity.status.ok")}</Badge>;
}
