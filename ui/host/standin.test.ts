import { describe, expect, it } from 'vitest';
import { cannedHandlers, createStandIn } from './standin';

describe('createStandIn', () => {
  it.each([
    ['a plain value', () => ({ a: 1 }), { ok: true, value: { a: 1 } }],
    ['a promised value', async () => null, { ok: true, value: null }],
    ['a thrown string', () => { throw 'PDF_UNSUPPORTED'; }, { ok: false, error: 'PDF_UNSUPPORTED' }],
    ['a thrown Error', () => { throw new Error('boom'); }, { ok: false, error: 'boom' }],
    ['a rejected promise', () => Promise.reject('late failure'), { ok: false, error: 'late failure' }],
  ])('answers %s with an envelope', async (_name, handler, envelope) => {
    const host = createStandIn({ cmd: handler });
    await expect(host.invoke('cmd', {})).resolves.toEqual(envelope);
  });

  it.each(['missing', 'toString', '__proto__'])('reports "%s" as an unknown command', async (cmd) => {
    const host = createStandIn({});
    await expect(host.invoke(cmd, {})).resolves.toEqual({ ok: false, error: `command ${cmd} not found` });
  });

  it('records listeners with the number of commands invoked before them', async () => {
    const host = createStandIn({ take_opened_file: () => null }, 'win-1');
    host.listen('open-file', () => {});
    await host.invoke('take_opened_file', {});
    host.listen('quillora://file-lookup', () => {});

    expect(host.label).toBe('win-1');
    expect(host.listens).toEqual([
      { event: 'open-file', afterCalls: 0 },
      { event: 'quillora://file-lookup', afterCalls: 1 },
    ]);
  });

  it('lets a listener unlisten itself while an event is being delivered', () => {
    const host = createStandIn({});
    const seen: string[] = [];
    const id = host.listen('tick', () => {
      seen.push('once');
      host.unlisten(id);
    });
    host.listen('tick', () => seen.push('always'));

    host.emit('tick');
    host.emit('tick');

    expect(seen).toEqual(['once', 'always', 'always']);
  });
});

describe('cannedHandlers', () => {
  it('answers each command with its canned value or failure', async () => {
    const host = createStandIn(
      cannedHandlers({
        take_opened_file: { value: '/tmp/a b.md' },
        check_pandoc: { error: 'PANDOC_NOT_FOUND' },
        nothing: { value: null },
      }),
    );

    await expect(host.invoke('take_opened_file', {})).resolves.toEqual({ ok: true, value: '/tmp/a b.md' });
    await expect(host.invoke('check_pandoc', {})).resolves.toEqual({ ok: false, error: 'PANDOC_NOT_FOUND' });
    await expect(host.invoke('nothing', {})).resolves.toEqual({ ok: true, value: null });
    await expect(host.invoke('other', {})).resolves.toEqual({ ok: false, error: 'command other not found' });
  });
});
