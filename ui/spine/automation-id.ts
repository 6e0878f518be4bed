/** The element with this automation id, for the acceptance modes in which the page drives and observes itself. */
export function findByAutomationId(id: string): HTMLElement | null {
  return document.querySelector(`[data-testid="${CSS.escape(id)}"]`);
}
