// The flower engine's WebAssembly build (generated into ui/flowers/generated/ by `make wasm`).
declare module '@quillora/flora' {
  const createFlora: (module?: object) => Promise<unknown>;
  export default createFlora;
}
