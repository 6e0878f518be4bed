import { useState } from "react";
import type { ActivityEvent } from "@/spine/records";
import { EventDetail } from "./event-detail";
import { EventList } from "./event-list";

export default function ActivityPage() {
  const [opened, setOpened] = useState<ActivityEvent | null>(null);
  return opened ? <EventDetail event={opened} onBack={() => setOpened(null)} /> : <EventList onOpen={setOpened} />;
}
