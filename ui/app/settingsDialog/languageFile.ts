// The language-file buttons of the settings dialog, apart from their drawing.
import { localeTemplate, parseLocaleFile, translate, type Locale } from '../../i18n';
import { saveBlobWithDialog } from '../files';

/**
 * Reads a chosen language file and hands it to `add`. Gives null when it was
 * added, else the text to show: the failure's own message, or the generic
 * one when the failure carries none.
 */
export async function importLanguageFile(file: Blob, add: (locale: Locale) => void): Promise<string | null> {
  try {
    add(parseLocaleFile(await file.text()));
    return null;
  } catch (reason) {
    const message = reason instanceof Error ? reason.message : typeof reason === 'string' ? reason : '';
    return message || translate('settings.language.importError');
  }
}

/** Offers the translation template for saving; a cancelled dialog or a failed write does nothing. */
export async function exportLanguageTemplate(): Promise<void> {
  try {
    await saveBlobWithDialog(new Blob([localeTemplate()], { type: 'application/json' }), 'quillora-language.json', [
      { name: 'JSON', extensions: ['json'] },
    ]);
  } catch {
    // A failed write is not reported.
  }
}
