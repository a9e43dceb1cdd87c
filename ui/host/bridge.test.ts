import { afterEach, describe, expect, it } from 'vitest';
import { BRIDGE_UNAVAILABLE, emit, emitTo, invoke, listen, windowLabel, type HostEvent } from './bridge';
import { createStandIn } from './standin';
import { setTransport, type HostTransport } from './transport';

const injected = globalThis as { __quilloraBridge?: HostTransport };

afterEach(() => {
  setTransport(null);
  delete injected.__quilloraBridge;
});

/** A transport whose invoke fails the way a broken channel would. */
function brokenTransport(invoke: HostTransport['invoke']): HostTransport {
  return { invoke, listen: () => 0, unlisten: () => {}, label: 'main' };
}

async function rejectionOf(promise: Promise<unknown>): Promise<unknown> {
  return promise.then(
    (value) => {
      throw new Error(`expected a rejection, got ${JSON.stringify(value)}`);
    },
    (reason: unknown) => reason,
  );
}

describe('invoke', () => {
  it('resolves with the envelope value and passes the arguments through', async () => {
    const host = createStandIn({ read_text: (args) => ({ text: `body of ${String(args.path)}` }) });
    setTransport(host);

    await expect(invoke('read_text', { path: '/tmp/a.md' })).resolves.toEqual({ text: 'body of /tmp/a.md' });
    await expect(invoke('read_text')).resolves.toEqual({ text: 'body of undefined' });
    expect(host.calls).toEqual([
      { cmd: 'read_text', args: { path: '/tmp/a.md' } },
      { cmd: 'read_text', args: {} },
    ]);
  });

  it.each([
    ['a thrown string', () => { throw 'PANDOC_NOT_FOUND'; }, 'PANDOC_NOT_FOUND'],
    ['a thrown Error', () => { throw new Error('config directory unavailable'); }, 'config directory unavailable'],
    ['a rejected promise', () => Promise.reject(new Error('disk full')), 'disk full'],
  ])('rejects with the bare failure string for %s', async (_name, handler, expected) => {
    setTransport(createStandIn({ convert: handler }));

    const reason = await rejectionOf(invoke('convert'));
    expect(typeof reason).toBe('string');
    expect(reason).toBe(expected);
  });

  it('rejects with "command <name> not found" for a command the host lacks', async () => {
    setTransport(createStandIn({}));
    await expect(rejectionOf(invoke('no_such_command'))).resolves.toBe('command no_such_command not found');
  });

  it.each([
    ['an Error', () => Promise.reject(new Error('channel closed')), 'channel closed'],
    ['a non-Error value', () => Promise.reject(42), '42'],
    ['an object with a message', () => Promise.reject({ message: 'torn down' }), 'torn down'],
    ['a synchronous throw', () => { throw new TypeError('postMessage failed'); }, 'postMessage failed'],
  ])('turns a broken transport (%s) into a string reason', async (_name, broken, expected) => {
    setTransport(brokenTransport(broken));

    const reason = await rejectionOf(invoke('anything'));
    expect(typeof reason).toBe('string');
    expect(reason).toBe(expected);
  });

  it('uses the bridge injected into the window when none is set', async () => {
    injected.__quilloraBridge = createStandIn({ ping: () => 'pong' }, 'win-3');

    await expect(invoke('ping')).resolves.toBe('pong');
    expect(windowLabel()).toBe('win-3');
  });
});

describe('without a host', () => {
  it('rejects every command with the unavailable string', async () => {
    const reason = await rejectionOf(invoke('take_opened_file'));
    expect(reason).toBe(BRIDGE_UNAVAILABLE);
    expect(reason).toBe('host bridge unavailable');
    await expect(rejectionOf(emit('quillora://x'))).resolves.toBe(BRIDGE_UNAVAILABLE);
  });

  it('listens without failing and reports the main label', async () => {
    const unlisten = await listen('open-file', () => {});
    expect(() => {
      unlisten();
      unlisten();
    }).not.toThrow();
    expect(windowLabel()).toBe('main');
  });
});

describe('listen', () => {
  it('delivers {event, payload} for its own event only', async () => {
    const host = createStandIn({});
    setTransport(host);
    const seen: HostEvent<string>[] = [];

    await listen<string>('open-file', (e) => seen.push(e));
    host.emit('open-file', '/tmp/a.md');
    host.emit('other', '/tmp/ignored.md');
    host.emit('open-file', '/tmp/b.md');

    expect(seen).toEqual([
      { event: 'open-file', payload: '/tmp/a.md' },
      { event: 'open-file', payload: '/tmp/b.md' },
    ]);
  });

  it('stops delivery once unlistened, and a second call leaves other listeners alone', async () => {
    const host = createStandIn({});
    setTransport(host);
    const first: unknown[] = [];
    const second: unknown[] = [];

    const stopFirst = await listen('open-file', (e) => first.push(e.payload));
    await listen('open-file', (e) => second.push(e.payload));
    host.emit('open-file', 1);
    stopFirst();
    stopFirst();
    host.emit('open-file', 2);

    expect(first).toEqual([1]);
    expect(second).toEqual([1, 2]);
  });

  it('unlistens from the transport once and ignores events it still delivers afterwards', async () => {
    let deliver: (payload: unknown) => void = () => {};
    const unlistened: number[] = [];
    setTransport({
      invoke: async () => ({ ok: true, value: null }),
      listen: (_event, handler) => {
        deliver = handler;
        return 7;
      },
      unlisten: (id) => unlistened.push(id),
      label: 'main',
    });
    const seen: unknown[] = [];

    const stop = await listen('open-file', (e) => seen.push(e.payload));
    deliver('before');
    stop();
    stop();
    deliver('after');

    expect(seen).toEqual(['before']);
    expect(unlistened).toEqual([7]);
  });
});

describe('emit and emitTo', () => {
  it('send the event plugin commands with their arguments', async () => {
    const host = createStandIn({ 'plugin:event|emit': () => null, 'plugin:event|emit_to': () => null });
    setTransport(host);

    await emitTo('win-2', 'quillora://file-lookup', { path: '/tmp/a.md' });
    await emitTo('main', 'quillora://ping');
    await emit('quillora://settings-changed', { key: 'quillora.mindHGap' });

    expect(host.calls).toEqual([
      {
        cmd: 'plugin:event|emit_to',
        args: { target: 'win-2', event: 'quillora://file-lookup', payload: { path: '/tmp/a.md' } },
      },
      { cmd: 'plugin:event|emit_to', args: { target: 'main', event: 'quillora://ping', payload: undefined } },
      { cmd: 'plugin:event|emit', args: { event: 'quillora://settings-changed', payload: { key: 'quillora.mindHGap' } } },
    ]);
  });

  it('reject with the host failure string', async () => {
    setTransport(createStandIn({ 'plugin:event|emit_to': () => { throw 'window not found'; } }));
    await expect(rejectionOf(emitTo('win-9', 'x'))).resolves.toBe('window not found');
  });
});

describe('event senders', () => {
  it('hand listeners the window that sent an event, and nothing for the host', async () => {
    const host = createStandIn({});
    setTransport(host);
    const seen: HostEvent<unknown>[] = [];

    await listen('quillora://settings-kv', (e) => seen.push(e));
    host.emit('quillora://settings-kv', { key: 'quillora.language' }, 'win-1');
    host.emit('quillora://settings-kv', { key: 'quillora.mindHGap' });

    expect(seen).toEqual([
      { event: 'quillora://settings-kv', payload: { key: 'quillora.language' }, source: 'win-1' },
      { event: 'quillora://settings-kv', payload: { key: 'quillora.mindHGap' } },
    ]);
    expect('source' in seen[1]!).toBe(false);
  });
});
