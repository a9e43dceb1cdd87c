import type { EditorState } from '@codemirror/state';
import type { DecorationSet } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { BulletWidget, ImageWidget, TaskBoxWidget, VideoWidget } from './inlineWidgets';
import { buildLivePreviewDecorations } from './livePreviewDecorations';
import { documentPathEffect, documentPathField } from './documentPath';
import { localFileUrl } from '../host/webview';
import { stateWith } from './testState';
import { useFreshStore } from '../app/store/testStore';

/** The decorations as readable lines: "hide 0-2", "line 0 cm-md-h", "mark 0-8 cm-md-strong", "task 2-5 done". */
function describeSet(state: EditorState, set: DecorationSet): string[] {
  const out: string[] = [];
  set.between(0, state.doc.length, (from, to, d) => {
    const spec = d.spec as { class?: string; widget?: unknown };
    const w = spec.widget;
    if (w instanceof TaskBoxWidget) out.push(`task ${from}-${to} ${w.state}`);
    else if (w instanceof BulletWidget) out.push(`bullet ${from}-${to}`);
    else if (w instanceof ImageWidget) out.push(`image ${from}-${to} ${w.url} "${w.alt}" ${w.width ?? ''}x${w.height ?? ''}`);
    else if (w instanceof VideoWidget) out.push(`video ${from}-${to} ${w.videoId} ${w.width ?? ''}x${w.height ?? ''}`);
    else if (from === to) out.push(`line ${from} ${spec.class}`);
    else if (spec.class) out.push(`mark ${from}-${to} ${spec.class}`);
    else out.push(`hide ${from}-${to}`);
  });
  return out;
}

/** The decorations equal the expected ones, in any order. */
function same(actual: string[], expected: string[]): void {
  expect([...actual].sort()).toEqual([...expected].sort());
}

function preview(doc: string, selection?: (number | [number, number])[], docsMode = false): string[] {
  const state = stateWith(doc, selection);
  return describeSet(state, buildLivePreviewDecorations(state, [{ from: 0, to: doc.length }], docsMode).deco);
}

describe('headings', () => {
  it('hides the marks of a heading off the cursor line and styles the line', () => {
    same(preview('## Title\n\nx', [10]), ['line 0 cm-md-h', 'line 0 cm-md-h2', 'hide 0-3']);
  });
  it('shows the marks with the cursor anywhere on the line', () => {
    same(preview('## Title\n\nx', [5]), ['line 0 cm-md-h', 'line 0 cm-md-h2']);
  });
  it('hides a Setext underline off its line without heading style', () => {
    same(preview('Title\n===\n\nx', [11]), ['hide 6-9']);
  });
});

describe('inline runs', () => {
  it.each([
    ['**bold** x', 10, ['mark 0-8 cm-md-strong', 'hide 0-2', 'hide 6-8']],
    ['**bold** x', 8, ['mark 0-8 cm-md-strong']],
    ['*em* x', 6, ['mark 0-4 cm-md-em', 'hide 0-1', 'hide 3-4']],
    ['`code` x', 8, ['mark 0-6 cm-md-code', 'hide 0-1', 'hide 5-6']],
    ['~~gone~~ x', 10, ['mark 0-8 cm-md-strike', 'hide 0-2', 'hide 6-8']],
    ['==hl== x', 8, ['mark 0-6 cm-md-hl', 'hide 0-2', 'hide 4-6']],
  ])('%j with the cursor at %i', (doc, cursor, expected) => {
    same(preview(doc, [cursor]), expected);
  });
  it('keeps markup hidden in docs mode whatever the selection, and makes it atomic', () => {
    const state = stateWith('**bold**', [3]);
    const built = buildLivePreviewDecorations(state, [{ from: 0, to: 8 }], true);
    same(describeSet(state, built.deco), ['mark 0-8 cm-md-strong', 'hide 0-2', 'hide 6-8']);
    same(describeSet(state, built.atomic), ['hide 0-2', 'hide 6-8']);
  });
});

describe('links', () => {
  const link = 'see [text](https://a.b "T") end';
  it.each([
    ['off the link', [31], ['mark 4-27 cm-md-link', 'hide 4-5', 'hide 9-10', 'hide 10-11', 'hide 11-22', 'hide 22-26', 'hide 26-27']],
    ['strictly inside its text', [7], ['mark 4-27 cm-md-link', 'hide 4-5', 'hide 9-10', 'hide 10-11', 'hide 11-22', 'hide 22-26', 'hide 26-27']],
    ['right after "["', [5], []],
    ['right before "]"', [9], []],
    ['in the destination', [14], []],
  ])('cursor %s', (_, selection, expected) => {
    same(preview(link, selection), expected);
  });
  it.each([
    ['[**b** t](https://a.b) x', 15],
    ['[`c`](u) x', 6],
    ['[`c`](u) x', 4],
  ])('reveals %j with a cursor in its destination or before its "]", whatever markup its label holds', (doc, at) => {
    expect(preview(doc, [at]).filter((d) => d.includes('cm-md-link'))).toEqual([]);
  });
  it('never hides a title that stands on the next line', () => {
    same(preview('[a](u\n"t") x', [12]), ['mark 0-10 cm-md-link', 'hide 0-1', 'hide 2-3', 'hide 3-4', 'hide 4-5', 'hide 9-10']);
  });
  it.each([
    ['plain bracketed text', 'A [draft] word', 0, []],
    ['a footnote definition', '[^n]: The note.', 15, []],
    ['a footnote definition of one word', '[^n]: Note', 10, []],
    ['a footnote reference with the cursor inside', 'x [^abc] y', 5, []],
    ['a footnote reference followed by parentheses', 'x [^abc](u) y', 0, []],
    ['an anchor reference with the cursor inside', 'see [[#^intro|the intro]] z', 10, []],
    ['a reference to an undefined label', '[a][c] and [c]\n\n[b]: /url', 0, ['mark 21-25 cm-md-link']],
    ['doubled brackets around a defined label', '[[b]]\n\n[b]: /url', 0, ['mark 12-16 cm-md-link']],
    [
      'references to a defined label, in all three forms',
      '[a][b] and [b][] and [b]\n\n[b]: /url',
      35,
      ['mark 0-6 cm-md-link', 'hide 0-1', 'hide 2-3', 'mark 11-16 cm-md-link', 'hide 11-12', 'hide 13-14', 'mark 21-24 cm-md-link', 'hide 21-22', 'hide 23-24', 'mark 31-35 cm-md-link'],
    ],
    ['a label defined in other case and spacing, inside a quote', 'x [Foo  Bar] y\n\n> [foo bar]: /u', 0, ['mark 2-12 cm-md-link', 'hide 2-3', 'hide 11-12', 'hide 16-18', 'mark 29-31 cm-md-link']],
    ['an inline link with an empty destination', '[x]() y', 7, ['mark 0-5 cm-md-link', 'hide 0-1', 'hide 2-3', 'hide 3-4', 'hide 4-5']],
  ])('draws only real links: %s', (_, doc, cursor, expected) => {
    same(
      preview(doc, [cursor]).filter((d) => !d.startsWith('line')),
      expected,
    );
  });
  it('marks bare URLs and autolinks', () => {
    same(preview('go <https://x.y> and www.a.com', [0]), ['mark 3-16 cm-md-link', 'mark 21-30 cm-md-link']);
  });
});

describe('lists and tasks', () => {
  it('shows bullets for "-", "*" and "+" and keeps ordered numbers', () => {
    same(preview('- a\n* b\n+ c\n\n1. d\n', [17]), ['bullet 0-1', 'bullet 4-5', 'bullet 8-9']);
  });
  it.each([
    ['- [ ] a', 'todo'],
    ['- [x] a', 'done'],
    ['- [X] a', 'done'],
    ['- [-] a', 'cancelled'],
    ['- [/] a', 'doing'],
    ['- [?] a', 'review'],
    ['- [!] a', 'important'],
  ])('%j shows a %s box and hides its list mark', (doc, state) => {
    same(preview(`${doc}\n\nx`, [doc.length + 2]), ['hide 0-2', `task 2-5 ${state}`]);
  });
  it('reveals the box with a selection end inside it, the list mark with the cursor on the line', () => {
    same(preview('- [ ] a', [3]), []);
    same(preview('- [ ] a', [7]), ['task 2-5 todo']);
  });
  it.each([['-\n[ ] a\n\nx']])('never hides a list mark together with a line break before a box (%j)', (doc) => {
    const state = stateWith(doc, [doc.length]);
    const built = buildLivePreviewDecorations(state, [{ from: 0, to: doc.length }], true);
    built.deco.between(0, doc.length, (from, to, d) => {
      if (d.spec.widget !== undefined || (from < to && !d.spec.class)) expect(doc.slice(from, to)).not.toContain('\n');
    });
  });
  it.each([
    ['- [ ] ## Big\n\nx', 'hide 6-9'],
    ['- [ ]   ### Big\n\nx', 'hide 8-12'],
  ])('styles a task whose text is a heading (%j)', (doc, hidden) => {
    same(preview(doc, [doc.length]), ['line 0 cm-md-h', `line 0 cm-md-h${doc.split('#').length - 1}`, 'hide 0-2', 'task 2-5 todo', hidden]);
  });
});

describe('blocks', () => {
  it('gives every line of a fenced block the code class and hides its fences', () => {
    same(preview('```js\nx\n```\n\ny', [14]), [
      'line 0 cm-md-codeblock',
      'hide 0-3',
      'line 6 cm-md-codeblock',
      'line 8 cm-md-codeblock',
      'hide 8-11',
    ]);
  });
  it('styles quotes and rules and hides their marks off the line', () => {
    same(preview('> q\n\n---\n\nx', [10]), ['line 0 cm-md-quote', 'hide 0-2', 'line 5 cm-md-hr', 'hide 5-8']);
  });
});

describe('images and videos', () => {
  useFreshStore();
  it.each([
    ['![Logo|120](https://x.y/a.png)', 'image 0-30 https://x.y/a.png "Logo" 120x'],
    ['![|640x360](https://x.y/a.png)', 'image 0-30 https://x.y/a.png "" 640x360'],
    ['![v|320x180](https://youtu.be/dQw4w9WgXcQ)', 'video 0-42 dQw4w9WgXcQ 320x180'],
    ['![a\\]b](https://x.y/a.png)', 'image 0-26 https://x.y/a.png "a]b" x'],
    ['![p](<https://x.y/a)b.png>)', 'image 0-27 https://x.y/a)b.png "p" x'],
    ['![p](https://x.y/a(1).png "t")', 'image 0-30 https://x.y/a(1).png "p" x'],
  ])('%j', (doc, expected) => {
    same(preview(`${doc}\n\nx`, [doc.length + 3]), [expected]);
  });
  it('shows the source with a cursor inside, keeps the image under a selection spanning it', () => {
    same(preview('a ![x](https://x.y/a.png) b', [5]), []);
    same(preview('a ![x](https://x.y/a.png) b', [[0, 27]]), ['image 2-25 https://x.y/a.png "x" x']);
  });
  it('shows a relative image of an untitled document as typed', () => {
    same(preview('![x](pic.png)\n\nx', [15]), []);
  });
  it('shows a relative image once the state holds a document path beside it, and as typed again without one', () => {
    const doc = '![Bed layout](beds.png)\n\nx';
    const untitled = stateWith(doc, [doc.length], [documentPathField]);
    const saved = untitled.update({ effects: documentPathEffect.of('/notes/garden.md') }).state;
    const shown = (state: EditorState) => describeSet(state, buildLivePreviewDecorations(state, [{ from: 0, to: doc.length }], false).deco);
    same(shown(untitled), []);
    same(shown(saved), [`image 0-23 ${localFileUrl('/notes/beds.png')} "Bed layout" x`]);
    same(shown(saved.update({ effects: documentPathEffect.of(null) }).state), []);
  });
  it('never replaces an image whose alt text runs onto the next line', () => {
    same(preview('![a\nb](https://x.y/a.png)\n\nx', [27]), []);
  });
});
