// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { STYLE_NAMES } from '../flowers/styleNames';
import { useFreshStore } from '../app/store/testStore';
import { effectRows } from './effectRows';
import { EffectsSection } from './EffectsSection';

const { state, storage } = useFreshStore();
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
beforeEach(() => {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(createElement(EffectsSection)));
});
afterEach(() => act(() => root.unmount()));

const rowKeys = () => [...document.querySelectorAll<HTMLElement>('.effects-manager > .setting-row')].map((row) => row.dataset.row);
const row = (key: string) => document.querySelector<HTMLElement>(`.setting-row[data-row="${key}"]`)!;
const shownValue = (key: string) => row(key).querySelector('.setting-range-val')!.textContent;
const choose = (effect: string) => act(() => row('fx.effect').querySelector<HTMLButtonElement>(`button[data-value="${effect}"]`)!.click());
const parameterKeys = ['fx.amount', 'fx.speed', 'fx.scale', 'fx.opacity'];

const rowsUnder = {
  none: ['fx.effect', 'fx.floraStyle'],
  flora: ['fx.effect', 'fx.floraIntrude', 'fx.floraStyle', ...parameterKeys],
  snow: ['fx.effect', 'fx.floraStyle', ...parameterKeys],
};

describe('the rows of the Effects section', () => {
  it.each(Object.entries(rowsUnder))('under %s: %j', (effect, keys) => {
    expect(effectRows(effect as keyof typeof rowsUnder).map((r) => r.labelKey)).toEqual(keys);
    choose(effect);
    expect(rowKeys()).toEqual(keys);
  });

  it('every effect is a button, in order, with its label; the chosen one is active', () => {
    const buttons = [...row('fx.effect').querySelectorAll<HTMLButtonElement>('.segmented.segmented-wrap button')];
    expect(buttons.map((b) => b.textContent)).toEqual(['Off', 'Snow', 'Green leaves', 'Autumn leaves', 'Sunlight', 'Waves', 'Flowers']);
    expect(row('fx.effect').querySelector('button.active')?.getAttribute('data-value')).toBe('none');
    choose('waves');
    expect(state().bgEffect).toBe('waves');
    expect(row('fx.effect').querySelector('button.active')?.getAttribute('data-value')).toBe('waves');
  });

  it('the sliders have their ranges and steps', () => {
    choose('flora');
    const bounds = ['fx.floraIntrude', ...parameterKeys].map((key) => {
      const input = row(key).querySelector<HTMLInputElement>('input[type="range"]')!;
      return [key, input.min, input.max, input.step];
    });
    expect(bounds).toEqual([
      ['fx.floraIntrude', '0', '100', '5'],
      ['fx.amount', '1', '10', '1'],
      ['fx.speed', '20', '200', '5'],
      ['fx.scale', '40', '200', '5'],
      ['fx.opacity', '10', '100', '5'],
    ]);
  });
});

describe('choosing in the Effects section', () => {
  it('flora shows its own defaults while none was set, and snow the common ones afterwards', () => {
    choose('flora');
    expect(parameterKeys.map(shownValue)).toEqual(['7', '45%', '155%', '40%']);
    expect(shownValue('fx.floraIntrude')).toBe('50%');
    choose('snow');
    expect(parameterKeys.map(shownValue)).toEqual(['4', '100%', '100%', '70%']);
  });

  it('a parameter set under snow holds under flora too', () => {
    choose('snow');
    const amount = row('fx.amount').querySelector<HTMLInputElement>('input')!;
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      setValue.call(amount, '9');
      amount.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(storage().getItem('quillora.bgEffectAmount')).toBe('9');
    choose('flora');
    expect(shownValue('fx.amount')).toBe('9');
  });

  it('the flower style list offers every style by its name and writes the choice', () => {
    const select = row('fx.floraStyle').querySelector<HTMLSelectElement>('select')!;
    expect([...select.options].map((o) => o.value)).toEqual([...STYLE_NAMES]);
    expect(select.options[0]!.textContent).toBe('Delft blue');
    expect(select.value).toBe('tovrel');
    act(() => {
      select.value = 'ukiyo';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(state().bgFloraStyle).toBe('ukiyo');
  });

  it('follows a change made elsewhere', () => {
    act(() => state().setBgEffect('flora'));
    expect(rowKeys()).toEqual(rowsUnder.flora);
    act(() => state().setBgFloraIntrude(35));
    expect(shownValue('fx.floraIntrude')).toBe('35%');
  });
});
