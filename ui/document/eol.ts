// Line endings: "\n" inside the interface, the file's own (or the setting's) on save.

/** "\r\n" when the text holds one anywhere, else "\n". */
export function detectEol(text: string): '\r\n' | '\n' {
  return text.includes('\r\n') ? '\r\n' : '\n';
}

/** The text with every "\r\n" and lone "\r" turned into "\n". */
export function normalizeEol(text: string): string {
  return text.replace(/\r\n?/g, '\n');
}

/** The text ("\n" line breaks) with the line break of `lineEnding` ("lf", "crlf", else the file's). */
export function applyEol(text: string, lineEnding: string, fileEol: string): string {
  const eol = lineEnding === 'lf' ? '\n' : lineEnding === 'crlf' ? '\r\n' : fileEol;
  return eol === '\r\n' ? text.replace(/\n/g, '\r\n') : text;
}
