import { afterEach, describe, expect, it } from 'vitest';
import { ask, confirm, message, open, save } from './dialog';
import { createStandIn } from './standin';
import { setTransport } from './transport';

afterEach(() => setTransport(null));

describe('dialogs', () => {
  it('pass the options through and return the chosen paths', async () => {
    const host = createStandIn({
      'plugin:dialog|open': (a) => (a.multiple ? ['/a.md', '/b.md'] : '/a.md'),
      'plugin:dialog|save': () => null,
    });
    setTransport(host);
    const filters = [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] }];

    expect(await open({ filters })).toBe('/a.md');
    expect(await open({ multiple: true })).toEqual(['/a.md', '/b.md']);
    expect(await save({ defaultPath: 'untitled.md', filters })).toBeNull();
    expect(host.calls.map((c) => c.args)).toEqual([
      { filters },
      { multiple: true },
      { defaultPath: 'untitled.md', filters },
    ]);
  });

  it.each([
    ['ask', 'Yes', true, 'YesNo'],
    ['ask', 'No', false, 'YesNo'],
    ['confirm', 'Ok', true, 'OkCancel'],
    ['confirm', 'Cancel', false, 'OkCancel'],
  ] as const)('%s turns the button "%s" into %s', async (kind, button, expected, buttons) => {
    const host = createStandIn({ 'plugin:dialog|message': () => button });
    setTransport(host);
    const question = kind === 'ask' ? ask : confirm;

    expect(await question('Save changes?', { title: 'Quillora', kind: 'warning' })).toBe(expected);
    expect(host.calls[0]).toEqual({
      cmd: 'plugin:dialog|message',
      args: { message: 'Save changes?', title: 'Quillora', kind: 'warning', buttons },
    });
  });

  it('shows a plain message with one button whatever the options say', async () => {
    const host = createStandIn({ 'plugin:dialog|message': () => 'Ok' });
    setTransport(host);
    await message('File not found:\n/x.md', { title: 'Quillora', kind: 'warning' });
    expect(host.calls[0]?.args).toEqual({ message: 'File not found:\n/x.md', title: 'Quillora', kind: 'warning', buttons: 'Ok' });
  });
});
