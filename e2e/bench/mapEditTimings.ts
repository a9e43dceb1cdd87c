// Edits made on a large map, timed in any page that shows it: Tab (a new
// child, its editor open) and a drop of a dragged node onto another, each
// from the input to the first frame showing the result on the map (the body
// is written right after). The mouse drag is made of dispatched mouse
// events, which the canvas takes like real ones.

/**
 * An expression that, on the map already on show, resolves to the sorted
 * times (ms) of `rounds` Tabs and `rounds` drops.
 */
export function mapEditTimingsExpression(rounds: number): string {
  return `(async (rounds) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r(null)));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const store = window.__quilloraApp.store;
    const host = document.querySelector('.mindmap-host');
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
      const t0 = performance.now();
      host.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true }));
      tab.push(await until(t0, () => host.querySelector('.rf-mind-edit') !== null, 'the new child'));
      host.querySelector('.rf-mind-edit').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
      while (host.querySelector('.rf-mind-edit')) await frame();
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
      const t0 = performance.now();
      mouse(window, 'mouseup', at);
      drop.push(await until(t0, () => !host.querySelector('.drag-ghost') && box.isConnected && box.style.transform !== dragged, 'the drop'));
      await until(t0, () => store.getState().markdown !== before, 'the body written after the drop');
    }
    tab.sort((a, b) => a - b);
    drop.sort((a, b) => a - b);
    return { tab, drop };
  })(${rounds})`;
}

export interface MapEditTimings {
  tab: number[];
  drop: number[];
}

/** The printed lines, with the goal. */
export function describeMapEditTimings(t: MapEditTimings): string {
  const line = (name: string, times: number[]) => {
    const median = times[times.length >> 1]!;
    return `  ${name}: median ${median.toFixed(0)} ms, max ${times[times.length - 1]!.toFixed(0)} ms of ${times.length} (goal 150 ms: ${median < 150 ? 'met' : 'MISSED'})`;
  };
  return [line('Tab (a new child) to the map showing its editor', t.tab), line('a drop on a section heading to the map updated', t.drop)].join('\n');
}
