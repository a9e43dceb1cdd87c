// Images that Pandoc could not fetch: it leaves each out of the file (its
// description stands in its place), says so on its standard error as
// "[WARNING] Could not fetch resource <address>: <reason>" and still ends
// in success. The export flow names them to the user afterwards.
import type { PandocImageSource } from './imageSteps';

const NOT_FETCHED = 'Could not fetch resource ';

/**
 * The images that Pandoc's `warnings` say it could not fetch, each once in
 * the order Pandoc named them: an image of `images` by its address as the
 * document writes it, any other by Pandoc's own words up to the reason.
 */
export function leftOutImages(warnings: string, images: readonly PandocImageSource[]): string[] {
  const named: string[] = [];
  for (const line of warnings.split(/\r?\n/)) {
    const at = line.indexOf(NOT_FETCHED);
    if (at < 0) continue;
    const rest = line.slice(at + NOT_FETCHED.length);
    // The longest address that the line names, so "a.png" never stands for "a.png.png".
    const image = images
      .filter(({ sent }) => rest === sent || rest.startsWith(`${sent}:`))
      .sort((a, b) => b.sent.length - a.sent.length)[0];
    const reason = rest.indexOf(': ');
    named.push(image ? image.shown : reason < 0 ? rest : rest.slice(0, reason));
  }
  return [...new Set(named)];
}
