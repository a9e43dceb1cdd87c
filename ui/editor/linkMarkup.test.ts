import { describe, expect, it } from 'vitest';
import { documentHtml } from '../document';
import { linkMarkupSpec } from './linkCommands';
import { linkDraftIn, linkDraftMarkup, type LinkEdit } from './linkDraft';
import { linkDestination, linkLabel } from './linkMarkup';
import { stateWith } from './testState';

describe('linkLabel', () => {
  it.each([
    ['a]b', 'a\\]b'],
    ['a[b', 'a\\[b'],
    ['x] and [y', 'x\\] and \\[y'],
    ['end\\', 'end\\\\'],
    ['[a] b', '[a] b'],
    ['a\\]b', 'a\\]b'],
    ['![i](s.png)', '![i](s.png)'],
  ])('%j → %j', (text, label) => {
    expect(linkLabel(text)).toBe(label);
  });
});

describe('linkDestination', () => {
  it.each([
    ['https://x.org/a_(b)', 'https://x.org/a_(b)'],
    ['https://x.org/a_(b', '<https://x.org/a_(b>'],
    ['a)b', '<a)b>'],
    ['my notes/a b.md', '<my notes/a b.md>'],
    ['<x>', '<\\<x\\>>'],
    ['a\\(b', 'a\\(b'],
  ])('%j → %j', (url, destination) => {
    expect(linkDestination(url)).toBe(destination);
  });
});

/** The text and target of the one link of `markdown` as cmark-gfm reads it, or null when it holds none. */
function renderedLink(markdown: string): { text: string; href: string } | null {
  const { html } = documentHtml(markdown, false);
  const links = [...html.matchAll(/<a href="([^"]*)">([\s\S]*?)<\/a>/g)];
  if (links.length !== 1) return null;
  const unescape = (s: string) => s.replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"');
  return { text: unescape(links[0]![2]!), href: decodeURI(unescape(links[0]![1]!)) };
}

describe('a link written from a text and a target reads back as that link', () => {
  const cases: [string, string][] = [
    ['a]b', 'https://x.org'],
    ['a[b', 'https://x.org'],
    ['end\\', 'https://x.org'],
    ['w', 'https://en.wikipedia.org/wiki/A_(b'],
    ['w', 'https://x.org/a)b'],
    ['w', 'my notes/a b.md'],
  ];

  const draft = (text: string, url: string) =>
    ({ kind: 'link', text, url, width: '', height: '', title: '', from: 0, to: 0, editing: false, view: null }) as unknown as LinkEdit;

  const writers: [string, (text: string, url: string) => string][] = [
    ['by the dialog', (text, url) => linkDraftMarkup(draft(text, url))],
    [
      'by the link command',
      (text, url) => {
        const state = stateWith(text, [[0, text.length]]);
        return state.update(linkMarkupSpec(state, false, url, 'link')).state.doc.toString();
      },
    ],
  ];

  it.each(writers.flatMap(([writer, write]) => cases.map(([text, url]) => [writer, text, url, write] as const)))(
    '%s: %j to %j',
    (_writer, text, url, write) => {
      const markup = write(text, url);
      expect(renderedLink(markup)).toEqual({ text, href: url });
      const read = linkDraftIn(stateWith(markup, [0]), 1, null as never);
      expect(read).toMatchObject({ url, from: 0, to: markup.length });
    },
  );

  it('an image with a bracket in its alt text and a parenthesis in its target stays an image', () => {
    const markup = linkDraftMarkup({ ...draft('a]b', 'p(1.png'), kind: 'image' });
    expect(markup).toBe('![a\\]b](<p(1.png>)');
    expect(documentHtml(markup, false).html).toContain('<img src="p(1.png" alt="a]b" />');
  });
});
