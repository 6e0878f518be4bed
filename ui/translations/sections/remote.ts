import type { Section } from "../section";

export const remotePage = {
  title: { zh: "远程控制", en: "Remote control" },
  lanSection: { zh: "局域网", en: "Local network" },
  lanTitle: { zh: "局域网遥控", en: "Phone remote" },
  running: { zh: "运行中", en: "Running" },
  notStarted: { zh: "未启动", en: "Not started" },
  lanDesc: {
    zh: "同一 Wi-Fi 下用手机扫码驱动 Codex，免费可用。",
    en: "Scan with your phone to drive Codex on the same Wi-Fi, free to use.",
  },
  stop: { zh: "停止", en: "Stop" },
  qrCode: { zh: "配对二维码", en: "QR code for pairing" },
  accessUrl: { zh: "访问地址", en: "Address" },
  pairCode: { zh: "配对码", en: "Pair code" },
  copyUrl: { zh: "复制地址", en: "Copy the address" },
  starting: { zh: "启动中，需要 1~3 秒…", en: "Starting, takes 1–3s…" },
  stopping: { zh: "停止中…", en: "Stopping…" },
  startPromptTitle: { zh: "用手机给 Codex 发指令", en: "Send prompts to Codex from your phone" },
  startPromptBody: {
    zh: "启动后会显示二维码和配对码，手机无需安装应用。",
    en: "Start it to get a QR code and a pair code. The phone needs no app.",
  },
  startCta: { zh: "启动遥控", en: "Start the remote" },
  startPrereq: {
    zh: "需要 Codex 处于开启且可调试状态",
    en: "Requires Codex running with its debug port reachable",
  },
  startWillRestart: {
    zh: "启动会先重启 Codex 以开启调试端口（约 3 秒）",
    en: "Starting will restart Codex to open its debug port (~3s)",
  },
  downloadStandalone: { zh: "下载独立版 Codex", en: "Download standalone Codex" },
  retry: { zh: "重试", en: "Retry" },
  cdpWarnBar: {
    zh: "Codex 调试端口不可达——遥控可能无法驱动 Codex",
    en: "Codex debug port unreachable — remote may not be able to drive Codex",
  },
  cdpLabel: { zh: "Codex 调试端口", en: "Codex debug port" },
  reachable: { zh: "可达", en: "Reachable" },
  unreachable: { zh: "不可达", en: "Unreachable" },
  cloudSection: { zh: "云端", en: "Cloud" },
  cloudTitle: { zh: "云端遥控", en: "Cloud remote" },
  cloudDesc: {
    zh: "任意网络下经服务器中转，出差 / 移动网络也能驱动办公室的 Codex。",
    en: "Relayed via the server on any network — drive your office Codex even on travel / mobile networks.",
  },
  cloudConnected: { zh: "已连接", en: "Connected" },
  cloudDisconnected: { zh: "未连接", en: "Not connected" },
  phoneEntry: { zh: "手机入口", en: "Open on phone" },
  disconnect: { zh: "断开", en: "Disconnect" },
  connect: { zh: "连接", en: "Connect" },
} satisfies Section;
