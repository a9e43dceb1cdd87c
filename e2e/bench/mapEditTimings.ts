// Edits made on a large map, timed in any page that shows it: Tab (a new
// child, its editor open) and a drop of a dragged node onto another, each
// from the input to the first frame showing the result on the map (the body
// is written right after). The mouse drag is made of dispatched mouse
// events, which the canvas takes like real ones. A rename (F2, a new text,
// Enter) is timed until the node shows the new text.
import { describePhases, MAP_PHASES_SOURCE, type MapPhases } from './mapPhases';
import { describeStalls, stallMonitorSource, type StallFigures } from './stallMonitor';

/**
 * An expression that, on the map already on show, resolves to the sorted
 * times (ms) of `rounds` Tabs, renames and drops, with the map's steps
 * during each.
 */
export function mapEditTimingsExpression(rounds: number): string {
  return `(async (rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const host = document.querySelector('.mindmap-host');
    ${MAP_PHASES_SOURCE}
    const phases = { tab: [], rename: [], drop: [] };
    // The worst stall of each kind of edit, from the input until the body is written and the page is quiet.
    const stalls = ${stallMonitorSource()};
    const worst = { tab: null, rename: null, drop: null };
    const settled = async (kind) => {
      await pause(300);
      const seen = await stalls.read();
      if (!worst[kind] || seen.longest > worst[kind].longest) worst[kind] = seen;
    };
    // The time from t0 until \`done\` holds, with the map's steps meanwhile.
    const timed = async (t0, done, what, steps) => {
      const ms = await until(t0, done, what);
      steps.push(mapPhases(t0, t0 + ms));
      return ms;
    };
    const drawn = () => Array.from(host.querySelectorAll('.react-flow__node')).filter((n) => n.dataset.id !== '__drag_origin__');
    const inView = (n) => {
      const r = n.getBoundingClientRect();
      return r.top > 40 && r.bottom < innerHeight - 40 && r.left > 40 && r.right < innerWidth - 40;
    };
    const centre = (n) => {
      const r = n.getBoundingClientRect();
      return { clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 };
    };
    const mouse = (target, type, at) =>
      target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window, button: 0, buttons: type === 'mouseup' ? 0 : 1, ...at }));
    // Resolves once what \`read\` gives has not changed for five frames in a row.
    const still = async (read) => {
      let last = JSON.stringify(read());
      for (let same = 0; same < 5; ) {
        await frame();
        const next = JSON.stringify(read());
        same = next === last ? same + 1 : 0;
        last = next;
      }
    };
    const until = async (t0, done, what) => {
      for (;;) {
        await frame();
        if (done()) return performance.now() - t0;
        if (performance.now() - t0 > 30000) throw new Error(what + ' did not show');
      }
    };

    // Tab on a selected node in view: a new child with its editor open. Escape closes the editor again.
    const tab = [];
    for (let i = 0; i < rounds; i++) {
      await pause(150);
      const node = drawn().find((n) => inView(n) && n.textContent.trim() !== '' && !n.querySelector('.rf-mind-toggle') && !n.querySelector('.root'));
      node.click();
      await frame();
      stalls.start();
      const t0 = performance.now();
      host.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true }));
      tab.push(await timed(t0, () => host.querySelector('.rf-mind-edit') !== null, 'the new child', phases.tab));
      host.querySelector('.rf-mind-edit').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
      while (host.querySelector('.rf-mind-edit')) await frame();
      await settled('tab');
    }

    // A rename of a leaf in view: F2 opens its editor, which gets a new text; Enter commits it.
    const rename = [];
    for (let i = 0; i < rounds; i++) {
      await pause(150);
      const node = drawn().find((n) => inView(n) && n.textContent.trim() !== '' && !/Renamed\\d+$/.test(n.textContent.trim()) && !n.querySelector('.rf-mind-toggle') && !n.querySelector('.root'));
      node.click();
      await frame();
      host.dispatchEvent(new KeyboardEvent('keydown', { key: 'F2', bubbles: true, cancelable: true }));
      while (!host.querySelector('.rf-mind-edit')) await frame();
      const editor = host.querySelector('.rf-mind-edit');
      const mark = 'Renamed' + i;
      editor.textContent = editor.textContent + ' ' + mark;
      stalls.start();
      const t0 = performance.now();
      editor.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
      rename.push(await timed(t0, () => !host.querySelector('.rf-mind-edit') && drawn().some((n) => n.textContent.includes(mark)), 'the rename', phases.rename));
      await settled('rename');
    }

    // A leaf in view dragged onto the middle of the nearest section heading below it (never its parent, which
    // stands above it), all well inside the pane, where a drag does not pan the canvas.
    const drop = [];
    const moved = new Set();
    const wellInView = (n) => {
      const r = n.getBoundingClientRect();
      return r.top > 120 && r.bottom < innerHeight - 120 && r.left > 120 && r.right < innerWidth - 120;
    };
    for (let i = 0; i < rounds; i++) {
      await pause(300);
      const nodes = drawn().filter(wellInView);
      const headings = nodes.filter((n) => /^Section /.test(n.textContent.trim()));
      // Not a blank node made by Tab: it is not in the text, so its drop would write nothing new.
      const leaves = nodes.filter((n) => n.textContent.trim() !== '' && !n.querySelector('.rf-mind-toggle') && !/^Section /.test(n.textContent.trim()) && !n.querySelector('.root'));
      let leaf = null;
      let onto = null;
      for (const candidate of leaves) {
        const bottom = candidate.getBoundingClientRect().bottom;
        if (moved.has(candidate.textContent)) continue;
        const below = headings.filter((h) => h.getBoundingClientRect().top > bottom).sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top);
        if (below.length > 0) {
          leaf = candidate;
          onto = below[0];
          break;
        }
      }
      if (!leaf) throw new Error('no leaf above a section heading in view');
      moved.add(leaf.textContent);
      const from = centre(leaf);
      const before = store.getState().markdown;
      mouse(leaf, 'mousedown', from);
      // The canvas starts a drag on the first move past its threshold (selecting the node, which may bring the
      // view to it), and from there the node keeps its offset from the pointer. So the drag is started with a
      // move of 2 px, and once the view is still, the pointer moves by what separates the node's middle from
      // the heading's.
      const box = leaf.closest('.react-flow__node');
      const start = { clientX: from.clientX, clientY: from.clientY + 2 };
      mouse(window, 'mousemove', start);
      await still(() => [centre(box), centre(onto)]);
      const [node, heading] = [centre(box), centre(onto)];
      const at = { clientX: start.clientX + heading.clientX - node.clientX, clientY: start.clientY + heading.clientY - node.clientY };
      for (let s = 1; s <= 6; s++) {
        mouse(window, 'mousemove', { clientX: start.clientX + ((at.clientX - start.clientX) * s) / 6, clientY: start.clientY + ((at.clientY - start.clientY) * s) / 6 });
        await frame();
      }
      // The drop zone shown follows the last move once the canvas has drawn it.
      await still(() => [centre(box), host.querySelector('.drop-target')?.className ?? '']);
      const target = host.querySelector('.drop-target');
      if (!target) throw new Error('no drop target under the dragged node');
      if (!target.classList.contains('drop-child')) throw new Error('the dragged node is not over the middle of the heading: ' + target.className);
      // The map is updated when the dragged node leaves the place the drag left it for its new laid-out one.
      const dragged = box.style.transform;
      stalls.start();
      const t0 = performance.now();
      mouse(window, 'mouseup', at);
      drop.push(await timed(t0, () => !host.querySelector('.drag-ghost') && box.isConnected && box.style.transform !== dragged, 'the drop', phases.drop));
      await until(t0, () => store.getState().markdown !== before, 'the body written after the drop');
      await settled('drop');
    }
    tab.sort((a, b) => a - b);
    rename.sort((a, b) => a - b);
    drop.sort((a, b) => a - b);
    return { tab, rename, drop, phases, stalls: worst };
  })(${rounds})`;
}

export interface MapEditTimings {
  tab: number[];
  rename: number[];
  drop: number[];
  /** The map's steps during each edit (see `describePhases`). */
  phases?: { tab: MapPhases; rename: MapPhases; drop: MapPhases };
  /** The worst frame gaps of each kind of edit, until its body was written. */
  stalls?: { tab: StallFigures; rename: StallFigures; drop: StallFigures };
}

function stallLine(s: StallFigures | undefined): string {
  return s ? `      the worst edit's ${describeStalls(s)}` : '';
}

/** The printed lines, with the goal. */
export function describeMapEditTimings(t: MapEditTimings): string {
  const line = (name: string, times: number[]) => {
    const median = times[times.length >> 1]!;
    return `  ${name}: median ${median.toFixed(0)} ms, max ${times[times.length - 1]!.toFixed(0)} ms of ${times.length} (goal 150 ms: ${median < 150 ? 'met' : 'MISSED'})`;
  };
  return [
    line('Tab (a new child) to the map showing its editor', t.tab),
    stallLine(t.stalls?.tab),
    describePhases(t.phases?.tab),
    line('a rename (Enter in the node editor) to the map showing the new text', t.rename),
    stallLine(t.stalls?.rename),
    describePhases(t.phases?.rename),
    line('a drop on a section heading to the map updated', t.drop),
    stallLine(t.stalls?.drop),
    describePhases(t.phases?.drop),
  ]
    .filter((entry) => entry !== '')
    .join('\n');
}
