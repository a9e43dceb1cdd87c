import { afterEach, describe, expect, it, vi } from 'vitest';
import { BUSY_CLASS } from '../../app/busyPointer';
import { useMemoryHost } from '../../app/files/testHost';
import { useFreshStore } from '../../app/store/testStore';
import { mindmapFileStem, saveMindmapImage, setMindmapExporter, type MindmapExporter } from './registry';

const { state } = useFreshStore(() => ({ startWithExample: 'false', windowMode: 'single' }));
const host = useMemoryHost();
afterEach(() => {
  setMindmapExporter(null);
  vi.unstubAllGlobals();
});

const dialogCalls = () => host().standIn.calls.filter((call) => call.cmd === 'plugin:dialog|save');
const image = (format: string) => new Blob([`image ${format}`], { type: `image/${format}` });

describe('mindmapFileStem', () => {
  it.each([
    ['/x/Project Plan.MD', 'Project Plan'],
    [null, 'mindmap'],
    ['/x/.md', 'mindmap'],
    ['C:\\a\\b.markdown', 'b'],
    ['/x/notes.TXT', 'notes'],
    ['/x/v1.2.md', 'v1.2'],
    ['/x/report.mdx', 'report.mdx'],
  ])('%s → %s', (path, stem) => {
    if (path !== null) state().openInTab(path, '# a\n');
    expect(mindmapFileStem()).toBe(stem);
  });
});

describe('saveMindmapImage', () => {
  it.each([
    ['no map is shown', null],
    ['the map has no nodes', async () => null],
  ] as const)('gives false without a dialog when %s', async (_, exporter) => {
    setMindmapExporter(exporter);
    host().dialogPath = '/d/map.png';
    await expect(saveMindmapImage('png')).resolves.toBe(false);
    expect(dialogCalls()).toEqual([]);
    expect(host().files.size).toBe(0);
  });

  it.each([
    ['png', '/d/Plan.md', 'Plan.png', '/d/Plan.png', { name: 'PNG Image', extensions: ['png'] }],
    ['svg', null, 'mindmap.svg', 'mindmap.svg', { name: 'SVG Image', extensions: ['svg'] }],
  ] as const)('%s: proposes the document name beside it and writes the image', async (format, path, name, offered, filter) => {
    if (path) state().openInTab(path, '# a\n');
    const asked: string[] = [];
    setMindmapExporter(async (wanted) => (asked.push(wanted), image(wanted)));
    host().dialogPath = `/out/${name}`;
    await expect(saveMindmapImage(format)).resolves.toBe(true);
    expect(asked).toEqual([format]);
    expect(dialogCalls().map((call) => call.args)).toEqual([{ defaultPath: offered, filters: [filter] }]);
    expect(host().text(`/out/${name}`)).toBe(`image ${format}`);
    expect(host().messages).toEqual([]);
  });

  it('shows the busy pointer while the image is made, and no longer once the dialog is asked', async () => {
    const classes = new Set<string>();
    const classList = { add: (name: string) => void classes.add(name), remove: (name: string) => void classes.delete(name) };
    vi.stubGlobal('document', { documentElement: { classList } });
    const busy = () => classes.has(BUSY_CLASS);
    const seen: boolean[] = [];
    setMindmapExporter(async (format) => (seen.push(busy()), image(format)));
    // The dialog's answer is read when the dialog is asked.
    Object.defineProperty(host(), 'dialogPath', { get: () => (seen.push(busy()), null) });
    await saveMindmapImage('png');
    expect(seen).toEqual([true, false]);
  });

  it('cancelled: false, nothing written, nothing said', async () => {
    setMindmapExporter(async (format) => image(format));
    await expect(saveMindmapImage('png')).resolves.toBe(false);
    expect(dialogCalls()).toHaveLength(1);
    expect(host().files.size).toBe(0);
    expect(host().messages).toEqual([]);
  });

  const failures: Array<[string, MindmapExporter, () => void, string]> = [
    ['the capture fails', () => Promise.reject(new Error('canvas too large')), () => {}, 'canvas too large'],
    [
      'the exporter throws',
      () => {
        throw new Error('no viewport');
      },
      () => {},
      'no viewport',
    ],
    [
      'the write fails',
      async (format) => image(format),
      () => (host().failWrites = 'Permission denied (os error 13)'),
      'Permission denied (os error 13)',
    ],
  ];
  it.each(failures)('when %s: an error box with the failure, false, no rejection', async (_, exporter, arrange, reason) => {
    setMindmapExporter(exporter);
    host().dialogPath = '/d/map.png';
    arrange();
    await expect(saveMindmapImage('png')).resolves.toBe(false);
    expect(host().messages.map((shown) => [shown.kind, shown.message])).toEqual([['error', `Failed to save the image:\n${reason}`]]);
    expect(host().files.size).toBe(0);
  });
});
