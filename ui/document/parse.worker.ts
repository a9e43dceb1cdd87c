// Parses bodies off the page's thread: the engine's answer (see
// `parseOffThread`) goes back as a transferred array, and the page builds
// the nodes from it. The handler is in place before the engine loads (the
// engine module waits for its instance at the top level, and a message that
// comes in meanwhile must not be lost).
const engineModule = import('./engine');

self.onmessage = async (event: MessageEvent<{ id: number; body: string }>) => {
  const { id, body } = event.data;
  const { engine, readInts, writeTexts } = await engineModule;
  const ints = engine.run(
    (e) => {
      const bounds = writeTexts(e, [body]);
      return readInts(e, e.parseTree(bounds[1]!)).slice();
    },
    () => null,
  );
  self.postMessage({ id, ints }, { transfer: ints ? [ints.buffer] : [] });
};
