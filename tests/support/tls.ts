import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

/** A new self-signed certificate for 127.0.0.1. It is also written to `file`, for `SSL_CERT_FILE` to name. */
export function loopbackCertificate(file: string): { key: Buffer; cert: Buffer } {
  const request = "req -x509 -newkey ed25519 -nodes -keyout - -subj /CN=loopback -addext subjectAltName=IP:127.0.0.1";
  const key = execFileSync("openssl", [...request.split(" "), "-out", file], { stdio: "pipe" });
  return { key, cert: readFileSync(file) };
}
