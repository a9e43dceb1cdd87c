import { useEffect } from 'react';

/**
 * Registers a listener with the host while the component is mounted. The
 * registration is asynchronous: when the component is gone before it
 * completes, the listener is removed the moment it arrives. A registration
 * that fails is ignored.
 */
export function useHostListener(register: () => Promise<() => void>): void {
  useEffect(() => {
    let stop: (() => void) | undefined;
    let gone = false;
    register().then(
      (remove) => {
        if (gone) remove();
        else stop = remove;
      },
      (reason: unknown) => console.warn('a host listener could not be registered:', reason),
    );
    return () => {
      gone = true;
      stop?.();
    };
    // Registered once per mount.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
