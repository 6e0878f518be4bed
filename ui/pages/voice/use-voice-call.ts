import { useEffect, useRef, useState } from "react";
import { ignore } from "@/spine/error-text";
import { useStore } from "@/spine/store";
import { createVoiceCall } from "./voice-call";

/** The call of this visit to the page. Leaving the page ends it and stops the sidecar. */
export function useVoiceCall() {
  const [call] = useState(createVoiceCall);
  useEffect(() => {
    call.show();
    return call.leave;
  }, [call]);
  return { ...useStore(call.view), start: call.start, end: call.end, toggleMute: call.toggleMute };
}

/** Binds an audio element to the stream, and plays each new one as it comes. */
export function usePlayback(stream: MediaStream | undefined) {
  const element = useRef<HTMLAudioElement>(null);
  useEffect(() => {
    const audio = element.current;
    if (!audio || !stream) return;
    audio.srcObject = stream;
    // Whether it may play unasked is the web view's rule; a refusal is no fault of the call.
    audio.play().catch(ignore);
    return () => {
      audio.srcObject = null;
    };
  }, [stream]);
  return element;
}
