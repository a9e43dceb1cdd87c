// Benchmark (figures printed, nothing asserted about speed): a 10 MB file
// read from disk into the page, in the real program, with the longest
// main-thread stall meanwhile. Three ways: the plain read (one bridge message
// of base64 text, decoded in the page), the read by ticket (the bytes fetched
// from the page's own scheme in pieces, each decoded as it comes), and the
// program's own read of a document (by ticket, decoded in slices). Also the
// text written back, in the command and by the program's own write (by
// ticket for text this long).
// Run with `xvfb-run -a dbus-run-session -- npx vitest run --config
// vitest.bench.config.ts e2e/bench/fileRead.bench.ts`.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { it } from 'vitest';
import { generateOutline } from '../../scripts/bench-outline.mjs';
import { pageResult, startBenchApp } from './benchApp';
import { describeStalls, stallMonitorSource, type StallFigures } from './stallMonitor';

interface ReadFigures {
  /** ms from the call until the text was there. */
  read: number;
  chars: number;
  /** For the read by ticket: the pieces it came in, the largest piece's bytes, ms decoding them and joining the text. */
  pieces: number;
  largest: number;
  decoding: number;
  joining: number;
  stalls: StallFigures;
}

/**
 * The ways a page reads a file: the plain read, the read by ticket decoded at
 * once as its pieces arrive, and the program's own document read; and the
 * text written back whole in the command, and by the program's own write
 * (by ticket for text this long).
 */
type Way = 'plain' | 'ticket' | 'program' | 'write' | 'program write';

/** The page expression: reads the file `way` `runs` times; figures per run. */
function readExpression(file: string, way: Way, runs: number): string {
  return `(async (file, way, runs) => {
    const stalls = ${stallMonitorSource()};
    const bridge = window.__quilloraBridge;
    const call = async (cmd, args) => {
      const answer = await bridge.invoke(cmd, args);
      if (!answer.ok) throw new Error(answer.error);
      return answer.value;
    };
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const figures = [];
    const written = way.endsWith('write') ? (await window.__quilloraApp.files.readDocumentText(file)).text : '';
    for (let i = 0; i < runs; i++) {
      await pause(500);
      stalls.start();
      const t0 = performance.now();
      let text;
      let pieces = 0, largest = 0, decoding = 0, joining = 0;
      if (way === 'plain') {
        const base64 = await call('plugin:fs|read_file', { path: file });
        text = new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
      } else if (way === 'write') {
        await call('plugin:fs|write_text_file', { path: file + '.copy', contents: written });
        text = written;
      } else if (way === 'program write') {
        await window.__quilloraApp.files.writeTextFile(file + '.copy', written);
        text = written;
      } else if (way === 'program') {
        text = (await window.__quilloraApp.files.readDocumentText(file)).text;
      } else {
        const ticket = await call('plugin:fs|read_file', { path: file, options: { url: true } });
        if (typeof ticket !== 'object') throw new Error('this host has no reads by ticket');
        const reader = (await fetch(ticket.url)).body.getReader();
        const decoder = new TextDecoder('utf-8', { fatal: true });
        const parts = [];
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          pieces++;
          largest = Math.max(largest, value.length);
          const d0 = performance.now();
          parts.push(decoder.decode(value, { stream: true }));
          decoding += performance.now() - d0;
        }
        parts.push(decoder.decode());
        const j0 = performance.now();
        text = parts.join('');
        text.charCodeAt(text.length >> 1);
        joining = performance.now() - j0;
      }
      const read = performance.now() - t0;
      figures.push({ read, chars: text.length, pieces, largest, decoding, joining, stalls: await stalls.read() });
    }
    return { figures };
  })(${JSON.stringify(file)}, ${JSON.stringify(way)}, ${runs})`;
}

it('the real program (WebKitGTK), a 10 MB file read into the page', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'quillora-bench-'));
  const file = path.join(dir, 'outline.md');
  writeFileSync(file, generateOutline(250000));
  const app = await startBenchApp();
  try {
    await app.post('/timeouts', { script: 600_000 });
    // READ_WAYS=program,write (say) for some of them.
    for (const way of (process.env.READ_WAYS?.split(',') ?? ['plain', 'ticket', 'program', 'write', 'program write']) as Way[]) {
      try {
        const { figures } = await pageResult<{ figures: ReadFigures[] }>(app, readExpression(file, way, 3));
        for (const f of figures) {
          const pieces = way === 'ticket' ? ` (${f.pieces} pieces of up to ${f.largest} bytes, decoded in ${f.decoding.toFixed(0)} ms, joined in ${f.joining.toFixed(0)} ms)` : '';
          console.log(`the ${way}${way.endsWith('write') ? '' : ' read'} of ${(f.chars / 1e6).toFixed(1)} M characters: ${f.read.toFixed(0)} ms${pieces}; ${describeStalls(f.stalls)}`);
        }
      } catch (reason) {
        console.log(`the ${way} read: ${String(reason)}`);
      }
    }
  } finally {
    await app.close();
    rmSync(dir, { recursive: true, force: true });
  }
}, 600_000);
