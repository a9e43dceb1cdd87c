// The engine's WebAssembly build (built into build/wasm by `make wasm`).
declare module '@quillora/engine' {
  const createEngine: () => Promise<unknown>;
  export default createEngine;
}
