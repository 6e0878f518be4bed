const LOCAL_HOSTS = ["localhost", "127.0.0.1", "[::1]"];
const CALL_ID = /^[A-Za-z0-9_-]{1,160}$/;

/** The sidecar's address without its trailing slash. Only plain HTTP on this machine is taken: the token goes there. */
export function sidecarBase(text: string): string {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    throw new Error("语音 sidecar 地址无效");
  }
  const isLocal = LOCAL_HOSTS.includes(url.hostname.toLowerCase()) && url.protocol === "http:";
  // `href` keeps a "?" or "#" even when nothing follows it.
  if (!isLocal || url.username || url.password || /[?#]/.test(url.href)) {
    throw new Error("语音 sidecar 只允许本机 HTTP 地址");
  }
  return url.href.replace(/\/$/, "");
}

/** The id of the call at `location`: the last part of a "/v1/realtime/calls/ID" path, or a lone `call_id`. */
export function callIdOf(location: string): string {
  if (!location) throw new Error("语音网关没有返回 call id");
  let url: URL;
  try {
    url = new URL(location, "http://127.0.0.1");
  } catch {
    throw new Error("语音网关返回了无效的 call 地址");
  }

  const segments = url.pathname.split("/").filter(Boolean);
  const [v1, realtime, calls, pathId] = segments;
  const fromPath = segments.length === 4 && `${v1}/${realtime}/${calls}` === "v1/realtime/calls" ? pathId : undefined;
  const parameters = [...url.searchParams];
  const [[name, fromQuery] = []] = parameters;
  const hasLoneId = parameters.length === 1 && name === "call_id";
  if (url.search && !hasLoneId) throw new Error("语音网关返回了无效的 call 地址");

  const id = fromPath ?? (hasLoneId ? fromQuery : undefined);
  if (id === undefined || !CALL_ID.test(id)) throw new Error("语音网关返回了无效的 call id");
  if (fromPath !== undefined && hasLoneId && fromQuery !== fromPath) throw new Error("语音网关返回了冲突的 call id");
  return id;
}
