import settings from "@settings";

const withoutTrailingSlash = (url: string) => url.replace(/\/+$/, "");

// The build settings that the page uses. The desktop program compiles in the same file.
export const ADMIN_BASE_URL = withoutTrailingSlash(settings.adminUrl);
export const GATEWAY_URL = withoutTrailingSlash(settings.gatewayUrl);
export const DOWNLOAD_BASE_URL = withoutTrailingSlash(settings.downloadUrl);
export const FEEDBACK_BASE_URL = withoutTrailingSlash(settings.feedbackUrl);
/** The digest that the feedback service publishes for its widget script. */
export const FEEDBACK_SDK_INTEGRITY = settings.feedbackSdkIntegrity;
export const SUPPORT_MAILBOX = settings.supportMailbox;

/** Where a person downloads Tarvel by hand. */
export const DOWNLOAD_PAGE_URL = `${DOWNLOAD_BASE_URL}/tarvel/`;
