// The message box of a failed conversion: the host's two known tokens as
// warnings, any other failure text whole in the flow's error box.
import { failureText } from '../app/files/messages';
import { translate } from '../i18n';

export interface FailureMessage {
  text: string;
  kind: 'warning' | 'error';
}

/** The box for a rejected host command; `errorKey` holds the "{error}" placeholder. */
export function conversionFailure(reason: unknown, errorKey: 'pandoc.importFailed' | 'pandoc.exportFailed'): FailureMessage {
  const error = failureText(reason);
  if (error.includes('PANDOC_NOT_FOUND')) return { text: translate('pandoc.notFound'), kind: 'warning' };
  if (error.includes('PDF_UNSUPPORTED')) return { text: translate('pandoc.pdfUnsupported'), kind: 'warning' };
  return { text: translate(errorKey, { error }), kind: 'error' };
}
