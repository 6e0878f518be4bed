/** The system that the web view runs on, as its user agent tells. */
export const FEATURES = {
  macOS: /Macintosh|Mac OS X/i.test(navigator.userAgent),
  windows: /Windows/i.test(navigator.userAgent),
};
