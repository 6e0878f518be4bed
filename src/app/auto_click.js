// Clicks the element with this test id once it is there and enabled, waiting 30 seconds at most.
// With `onceFlag`, the page flag of that name keeps a second run from clicking again.
// biome-ignore lint/correctness/noUnusedVariables: main_window.cpp adds the call.
function autoClick(testId, onceFlag) {
  const timer = setInterval(() => {
    const element = document.querySelector(`[data-testid="${testId}"]`);
    if (!element || element.disabled) return;
    clearInterval(timer);
    if (onceFlag) {
      if (window[onceFlag]) return;
      window[onceFlag] = true;
    }
    element.click();
  }, 100);
  setTimeout(() => clearInterval(timer), 30_000);
}
