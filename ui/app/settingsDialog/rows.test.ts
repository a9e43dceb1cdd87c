import { describe, expect, it } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { visibleRows, type RowContext, type SettingRowSpec } from './rows';
import { appearanceRows, mindmapRows } from './sectionRows';

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

function context(over: Partial<RowContext> = {}): RowContext {
  return {
    state: state(),
    isWindows: false,
    launchMaterial: 'none',
    rememberGeometry: false,
    setRememberGeometry: () => {},
    ...over,
  };
}

const shownKeys = (rows: readonly SettingRowSpec[], ctx: RowContext) => visibleRows(rows, ctx).map((row) => row.labelKey);
const materialKeys = ['settings.material', 'settings.material.restart', 'settings.acrylicTint'];

describe('window material rows', () => {
  it.each([
    ['not on Windows, with a material chosen', false, 'mica', 'none', []],
    ['on Windows with no material', true, 'none', 'none', ['settings.material']],
    ['on Windows, a material chosen, started without', true, 'acrylic', 'none', materialKeys],
    ['on Windows, a material chosen, started with one', true, 'blur', 'mica', ['settings.material', 'settings.acrylicTint']],
  ] as const)('%s', (_, isWindows, chosen, launchMaterial, expected) => {
    state().setWindowMaterial(chosen);
    const keys = shownKeys(appearanceRows, context({ isWindows, launchMaterial }));
    expect(keys.filter((key) => materialKeys.includes(key))).toEqual(expected);
  });
});

describe('rows that follow other settings', () => {
  const statusKeys = ['settings.statusBarChars', 'settings.statusBarWords', 'settings.statusBarReadTime', 'settings.statusBarTasks'];

  it('the status bar sub-rows show only while it is on, and keep their values', () => {
    state().setStatusBarWords(false);
    state().setStatusBar(false);
    expect(shownKeys(appearanceRows, context()).filter((k) => statusKeys.includes(k))).toEqual([]);
    state().setStatusBar(true);
    expect(shownKeys(appearanceRows, context()).filter((k) => statusKeys.includes(k))).toEqual(statusKeys);
    expect(state().statusBarWords).toBe(false);
  });

  it.each([
    ['circle', false],
    ['square', false],
    ['rounded', true],
  ] as const)('the corner radius row with the %s shape: %s', (shape, shown) => {
    state().setCheckboxShape(shape);
    expect(shownKeys(appearanceRows, context()).includes('settings.checkboxRadius')).toBe(shown);
  });

  it.each([
    ['canvas', 'side', true],
    ['treeWidget', 'side', false],
    ['treeWidget', 'left', false],
    ['treeWidget', 'down', true],
    ['treeWidget', 'fishbone', true],
    ['treeWidget', 'radial', true],
  ] as const)('the graph-canvas rows with the %s renderer and a %s document: %s', (renderer, direction, shown) => {
    state().setMindRenderer(renderer);
    state().setDocMindType(direction);
    const keys = shownKeys(mindmapRows, context());
    expect(keys.slice(0, 6)).toEqual([
      'settings.renderer',
      'settings.headingDepth',
      'settings.circularDepth',
      'settings.nodeNumbers',
      'settings.foldMemory',
      'settings.direction',
    ]);
    expect(keys.includes('settings.rfTheme')).toBe(shown);
    expect(keys.includes('settings.boneAngle')).toBe(shown);
    expect(keys.length).toBe(shown ? 19 : 6);
  });
});
