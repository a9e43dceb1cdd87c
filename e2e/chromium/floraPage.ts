// Page functions (each stands alone: it runs inside the browser) for the
// flowers beside the text, shared by the Chromium and the real-program checks.

/** In the page: the margin canvas's inked pixels inside the text column and in each strip beside it. */
export function marginInk(): { column: number; left: number; right: number; strips: number } | string {
  const canvas = document.querySelector<HTMLCanvasElement>('canvas.bg-effect-flora');
  const content = document.querySelector('.editor-host .cm-content');
  if (!canvas || !content) return 'no canvas or no editor';
  const ctx = canvas.getContext('2d')!;
  const d = canvas.width / window.innerWidth;
  const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  const c = content.getBoundingClientRect();
  let column = 0;
  let left = 0;
  let right = 0;
  for (let y = 0; y < canvas.height; y++)
    for (let x = 0; x < canvas.width; x++) {
      if (pixels[(y * canvas.width + x) * 4 + 3] === 0) continue;
      const cssX = x / d;
      if (cssX >= c.left && cssX < c.right) column++;
      else if (cssX < c.left) left++;
      else right++;
    }
  return { column, left, right, strips: window.__quilloraApp!.flora.margins().strips?.length ?? -1 };
}

/** In the page: the grown band indexes of the editor's band layer. */
export function grownBands(): number[] {
  const [layer] = window.__quilloraApp!.flora.bands();
  return layer ? layer.bands.filter((b) => b.grown).map((b) => b.index) : [];
}

/** In the page: a document of `lines` short paragraphs of varied length. */
export function paragraphs(lines: number): string {
  const words = 'the quick garden grows around every line of careful writing while flowers wait beside'.split(' ');
  const out: string[] = [];
  for (let k = 0; k < lines; k++) out.push(words.slice(0, 3 + ((k * 7) % 12)).join(' '), '');
  return out.join('\n');
}

/** In the page: starts keeping the page's errors and failed console messages in `window.__pageErrors`. */
export function keepPageErrors(): void {
  const state = window as unknown as { __pageErrors?: string[] };
  if (state.__pageErrors) return;
  const errors: string[] = [];
  state.__pageErrors = errors;
  const error = console.error.bind(console);
  console.error = (...args: unknown[]) => {
    errors.push(args.map(String).join(' '));
    error(...args);
  };
  window.addEventListener('error', (event) => errors.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));
}

/** In the page: the grown band canvases, each with its count of inked pixels read back from the worker's drawing. */
export function bandCanvasInk(): { job: string | undefined; inked: number }[] {
  return [...document.querySelectorAll<HTMLCanvasElement>('.cm-flora-band.grown')].map((canvas) => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d')!;
    ctx.drawImage(canvas, 0, 0);
    const pixels = ctx.getImageData(0, 0, copy.width, copy.height).data;
    let inked = 0;
    for (let k = 3; k < pixels.length; k += 4) if (pixels[k]! > 0) inked++;
    return { job: canvas.dataset.job, inked };
  });
}
