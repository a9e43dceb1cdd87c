// Opening a large document's map and switching views, timed in any page that
// shows the interface: from Alt+Q (or Alt+S for the split view) to the map
// fitted and drawn, or to the editor back on show, each with the longest gap
// between frames from the key until a second after (the window answering
// nothing meanwhile).
import { describeStalls, stallMonitorSource, type StallFigures } from './stallMonitor';

/** One switch: its time to show and the stalls around it. */
export interface SwitchFigures {
  /** From the key to the view on show, ms. */
  shown: number;
  stalls: StallFigures;
  /** The map pane showed its build's progress before the map. */
  progress: boolean;
  /** Nodes drawn a second after. */
  drawn: number;
  /** The map's steps the page measured meanwhile (measures named "map:<step>"): total and longest ms, count, and those over 60 ms at their start. */
  phases: Record<string, string>;
}

export interface MapOpenTimings {
  steps: [string, SwitchFigures][];
}

/**
 * An expression that imports `text` in the editor, then switches editor →
 * map → editor → split → editor by the window's keys and resolves to each
 * switch's figures. A switch that shows nothing within `limitMs` rejects.
 */
export function mapOpenTimingsExpression(text: string, limitMs = 120_000): string {
  return `(async (text, limitMs) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const stalls = ${stallMonitorSource()};
    // The map's measured steps between two times, by name: "total/longest x count", then the long ones as start:ms.
    const phaseMax = (t0, t1) => {
      const out = {};
      for (const e of performance.getEntriesByType('measure')) {
        if (!e.name.startsWith('map:') || e.startTime < t0 || e.startTime > t1) continue;
        const o = (out[e.name.slice(4)] ??= { total: 0, max: 0, n: 0, long: '' });
        o.total += e.duration;
        o.max = Math.max(o.max, e.duration);
        o.n++;
        if (e.duration > 60) o.long += ' ' + (e.startTime - t0).toFixed(0) + ':' + e.duration.toFixed(0);
      }
      for (const k in out) out[k] = out[k].total.toFixed(0) + '/' + out[k].max.toFixed(0) + ' x' + out[k].n + out[k].long;
      return out;
    };
    const key = (k) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, altKey: true, bubbles: true, cancelable: true }));
    const viewport = () => document.querySelector('.mindmap-host .react-flow__viewport');
    const mapShown = () => {
      const v = viewport();
      return Boolean(v && v.style.transform !== '' && v.style.transform !== 'translate(0px, 0px) scale(1)' && document.querySelector('.mindmap-host .rf-mind-node'));
    };
    const editorShown = () => !document.querySelector('.mindmap-host') && document.querySelector('.cm-content') !== null;
    store.getState().setSplitView(false);
    store.getState().setMode('editor');
    store.getState().importDoc(text);
    for (let i = 0; i < 10; i++) await frame();
    await pause(2000);
    const steps = [];
    const step = async (name, k, shown) => {
      let progress = false;
      stalls.start();
      const t0 = performance.now();
      key(k);
      for (;;) {
        await frame();
        if (document.querySelector('.mindmap-host .rf-build-progress')) progress = true;
        if (shown()) break;
        if (performance.now() - t0 > limitMs) throw new Error(name + ': nothing shown within ' + limitMs + ' ms');
      }
      const time = performance.now() - t0;
      await pause(1000);
      const figures = await stalls.read();
      steps.push([name, { phases: phaseMax(t0, performance.now()), shown: time, stalls: figures, progress, drawn: document.querySelectorAll('.mindmap-host .rf-mind-node').length }]);
      await pause(500);
    };
    await step('editor → map (Alt+Q)', 'q', mapShown);
    await step('map → editor (Alt+Q)', 'q', editorShown);
    await step('editor → split (Alt+S)', 's', () => mapShown() && document.querySelector('.cm-content') !== null);
    await step('split → editor (Alt+S)', 's', editorShown);
    store.getState().importDoc('# Start\\n');
    return { steps };
  })(${JSON.stringify(text)}, ${limitMs})`;
}

/** The figures in lines, with the goals (map shown < 3 s, no stall over 100 ms). */
export function describeMapOpenTimings(where: string, nodes: number, t: MapOpenTimings, rss: number[]): string {
  const lines = t.steps.map(([name, s]) => {
    const goal = name.includes('→ map') || name.includes('→ split') ? ` (goal 3000 ms: ${s.shown < 3000 ? 'met' : 'MISSED'})` : '';
    const progress = s.progress ? ', progress shown' : '';
    const phases = Object.entries(s.phases).map(([step, figures]) => `${step} ${figures}`);
    const steps = phases.length > 0 ? `\n    steps (total/longest ms × count, long ones start:ms): ${phases.join(', ')}` : '';
    return `  ${name}: shown ${s.shown.toFixed(0)} ms${goal}${progress}; ${describeStalls(s.stalls)}; ${s.drawn} nodes drawn${steps}`;
  });
  const mb = rss[0] === undefined ? '–' : `${rss[0].toFixed(0)} MB`;
  return [`${nodes} nodes, opening and switching views in ${where}:`, ...lines, `  web process resident ${mb}`].join('\n');
}
