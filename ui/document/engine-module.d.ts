// The engine's WebAssembly build (generated into ui/document/generated/ by `make wasm`).
declare module '@quillora/engine' {
  const createEngine: (module?: object) => Promise<unknown>;
  export default createEngine;
}
