// Ctrl or Cmd with the wheel changes the editor's font size by one pixel a step.

/** The font size after one wheel step with Ctrl or Cmd held (up: larger; zero or down: smaller). */
export function zoomedFontSize(current: number, deltaY: number): number {
  return deltaY < 0 ? current + 1 : current - 1;
}
