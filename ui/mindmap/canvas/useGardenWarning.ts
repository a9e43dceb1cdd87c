// Flower mode's garden as the canvas tracks it: whether one is drawn (the
// edges give the map its frame until then, and again whenever none can be),
// and a warning, given once, when the map is too large for one garden image.
import { useCallback, useRef, useState } from 'react';

export function useGardenWarning() {
  const [gardenDrawn, setGardenDrawn] = useState(false);
  const warned = useRef(false);
  const warnGardenTooLarge = useCallback(() => {
    if (warned.current) return;
    warned.current = true;
    console.warn('flower garden left out: the map is too large for one garden image');
  }, []);
  return { gardenDrawn, setGardenDrawn, warnGardenTooLarge };
}
