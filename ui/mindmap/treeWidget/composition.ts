// Korean, Japanese and Chinese input methods confirm a composition with
// Enter. The renderer's editing box commits on Enter unless the key press
// says it is composing, which WebKit does not always say: there the key
// press may only carry key code 229.

/** The key code a browser gives a key press that an input method takes. */
const IME_KEY_CODE = 229;

/** True for a key press that belongs to an input method's composition (its confirming Enter among them). */
export function isImeKeyPress(event: Pick<KeyboardEvent, 'isComposing' | 'keyCode'>): boolean {
  return event.isComposing || event.keyCode === IME_KEY_CODE;
}

/**
 * Keeps composing key presses inside `container` from the renderer (its
 * editing box and its keys); the input method still gets them. Returns the detach.
 */
export function guardComposingEnter(container: HTMLElement): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (isImeKeyPress(event)) event.stopPropagation();
  };
  container.addEventListener('keydown', onKeyDown, true);
  return () => container.removeEventListener('keydown', onKeyDown, true);
}
