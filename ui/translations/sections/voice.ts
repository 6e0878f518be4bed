import type { Section } from "../section";

export const voicePage = {
  title: { zh: "语音", en: "Voice" },
  cardTitle: { zh: "实时语音助手", en: "Realtime voice assistant" },
  cardDescription: {
    zh: "使用本机麦克风与 Tarvel 实时语音助手通话。首次开始时系统会请求麦克风权限。",
    en: "Talk to the Tarvel realtime voice assistant with your microphone. Your system will ask for microphone access the first time you start.",
  },
  start: { zh: "开始通话", en: "Start call" },
  mute: { zh: "静音", en: "Mute" },
  unmute: { zh: "取消静音", en: "Unmute" },
  muted: { zh: "已静音", en: "Muted" },
  end: { zh: "结束通话", en: "End call" },
  live: { zh: "使用中", en: "Live" },
  idle: { zh: "空闲", en: "Idle" },
  microphone: { zh: "麦克风", en: "Microphone" },
  speaker: { zh: "扬声器", en: "Speaker" },
  events: { zh: "事件", en: "Events" },
  transcriptSection: { zh: "转写", en: "Transcript" },
  transcriptEmpty: {
    zh: "通话开始后，助手说的话会显示在这里。",
    en: "What the assistant says appears here once the call starts.",
  },
  transportSection: { zh: "媒体连接", en: "Media" },
  states: {
    idle: { zh: "未开始", en: "Not started" },
    "requesting-permission": { zh: "请求权限", en: "Requesting permission" },
    connecting: { zh: "连接中", en: "Connecting" },
    connected: { zh: "通话中", en: "In call" },
    ending: { zh: "结束中", en: "Ending" },
    ended: { zh: "已结束", en: "Ended" },
    error: { zh: "连接失败", en: "Connection failed" },
    unavailable: { zh: "不可用", en: "Unavailable" },
  },
  errors: {
    sidecarNotReady: { zh: "语音 sidecar 未就绪，请重试。", en: "The voice sidecar is not ready. Try again." },
    unavailable: {
      zh: "当前构建没有可用的托管语音 sidecar。",
      en: "The managed voice sidecar is not available in this build.",
    },
  },
} as const satisfies Section;
