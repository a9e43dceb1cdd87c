import { describe, expect, it } from 'vitest';
import { availableLocales, invalidLocaleFileMessage, translate } from '../../i18n';
import { useFreshStore } from '../store/testStore';
import { importLanguageFile } from './languageFile';

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

const file = (text: string) => new Blob([text], { type: 'application/json' });
const add = (locale: Parameters<ReturnType<typeof state>['addCustomLocale']>[0]) => state().addCustomLocale(locale);

describe('adding a language file', () => {
  it('a file coded "ko" takes Korean\'s place, falls back to English, and Remove gives English', async () => {
    const text = JSON.stringify({ code: 'ko', name: 'Korean (mine)', messages: { 'file.save': 'Sichern' } });
    await expect(importLanguageFile(file('\uFEFF' + text), add)).resolves.toBeNull();
    expect(state().language).toBe('ko');
    const names = availableLocales().map((l) => `${l.code}:${l.name}`);
    expect(names[1]).toBe('ko:Korean (mine)');
    expect(names.filter((n) => n.startsWith('ko:'))).toHaveLength(1);
    expect(translate('file.save')).toBe('Sichern');
    expect(translate('file.saveAs')).toBe('Save as…');
    state().removeCustomLocale('ko');
    expect(state().language).toBe('en');
    expect(availableLocales()[1]!.name).toBe('한국어');
  });

  it.each([
    ['text that is not JSON', '{ not json', (message: string) => expect(message).toMatch(/JSON|token|property/i)],
    ['JSON without messages', '{"code":"fr","name":"Français"}', (message: string) => expect(message).toBe(invalidLocaleFileMessage)],
    ['a JSON array', '[]', (message: string) => expect(message).toBe(invalidLocaleFileMessage)],
  ])('%s shows the failure and adds nothing', async (_, text, check) => {
    const message = await importLanguageFile(file(text), add);
    check(message!);
    expect(state().customLocales).toEqual([]);
  });

  it('a failure without a message shows the generic text', async () => {
    const message = await importLanguageFile(file('{"code":"fr","name":"fr","messages":{}}'), () => {
      throw new Error('');
    });
    expect(message).toBe('Could not read the language file.');
  });
});
