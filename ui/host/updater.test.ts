import { afterEach, describe, expect, it } from 'vitest';
import { createStandIn, type StandIn } from './standin';
import { setTransport } from './transport';
import { check, type DownloadEvent } from './updater';

afterEach(() => setTransport(null));

const offer = { rid: 4, version: '9.9.9', currentVersion: '0.5.27', notes: 'Fixes', date: null };

function updaterHost(found: typeof offer | null): StandIn {
  const host: StandIn = createStandIn({
    'plugin:updater|check': () => found,
    'plugin:updater|download': (args) => {
      const channel = String(args.channel);
      host.emit('updater://download/other', { event: 'Progress', data: { chunkLength: 999 } });
      host.emit(channel, { event: 'Started', data: { contentLength: 10 } });
      host.emit(channel, { event: 'Progress', data: { chunkLength: 6 } });
      host.emit(channel, { event: 'Progress', data: { chunkLength: 4 } });
      return null;
    },
    'plugin:updater|install': () => null,
  });
  return host;
}

describe('the updater bridge', () => {
  it('gives null when nothing newer is offered', async () => {
    setTransport(updaterHost(null));
    expect(await check()).toBeNull();
  });

  it('downloads with the events of its own channel only, then installs the same update', async () => {
    const host = updaterHost(offer);
    setTransport(host);
    const update = await check();
    expect(update).toMatchObject({ version: '9.9.9', currentVersion: '0.5.27', body: 'Fixes', date: null });
    const events: DownloadEvent[] = [];
    await update!.download((e) => events.push(e));
    expect(events).toEqual([
      { event: 'Started', data: { contentLength: 10 } },
      { event: 'Progress', data: { chunkLength: 6 } },
      { event: 'Progress', data: { chunkLength: 4 } },
    ]);
    await update!.install();
    const download = host.calls.find((c) => c.cmd === 'plugin:updater|download')!;
    expect(download.args).toMatchObject({ rid: 4 });
    // The listener was in place before the download started.
    expect(host.listens.map((l) => [l.event, l.afterCalls])).toEqual([[download.args.channel, 1]]);
    expect(host.calls.at(-1)).toEqual({ cmd: 'plugin:updater|install', args: { rid: 4 } });
  });

  it('a refused download rejects with the host\'s text and stops listening', async () => {
    const host = createStandIn({
      'plugin:updater|check': () => offer,
      'plugin:updater|download': () => {
        throw new Error("the download failed: the update's signature check failed");
      },
    });
    setTransport(host);
    const update = await check();
    const events: DownloadEvent[] = [];
    await expect(update!.download((e) => events.push(e))).rejects.toBe("the download failed: the update's signature check failed");
    host.emit(String(host.calls[1]!.args.channel), { event: 'Progress', data: { chunkLength: 1 } });
    expect(events).toEqual([]);
  });
});
