import settings from "../../settings.json" with { type: "json" };

/**
 * Where a default build expects the company. Its port lies below the kernel's range for `listen(0)` and for the local
 * ends of connections, so that no test's socket can hold it when `./run` starts the company there.
 */
export const builtInOrigin = new URL(settings.adminUrl).origin;

/** The path prefixes under which the one server plays the company's other servers. */
export const gatewayPath = new URL(settings.gatewayUrl).pathname;
export const downloadPath = new URL(settings.downloadUrl).pathname;
export const feedbackPath = new URL(settings.feedbackUrl).pathname;
export const relayPath = new URL(settings.relayUrl).pathname;
