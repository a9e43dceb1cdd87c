// A control's `title` is drawn by the system as a tooltip. The system hides
// it on a press, but shows it again when the pointer moves while the button
// is down; and when the click then removes or moves the control (a menu
// entry that closes its menu, a fold button), nothing tells the system the
// pointer left it, so the old tooltip stays until the pointer moves again.
// A control whose click may do that leaves its title out while pressed.
import { useState, type PointerEventHandler } from 'react';

/** The title and pointer handlers to put on such a control. */
export interface PressedTitleProps {
  title: string | undefined;
  onPointerDown: PointerEventHandler;
  onPointerUp: PointerEventHandler;
  onPointerLeave: PointerEventHandler;
  onPointerCancel: PointerEventHandler;
}

/** Props that show `title` except from a press on the control until the pointer is let go, leaves it or is cancelled. */
export function usePressedTitle(title: string | undefined): PressedTitleProps {
  const [pressed, setPressed] = useState(false);
  const release = () => setPressed(false);
  return {
    title: pressed ? undefined : title,
    onPointerDown: () => setPressed(true),
    onPointerUp: release,
    onPointerLeave: release,
    onPointerCancel: release,
  };
}
