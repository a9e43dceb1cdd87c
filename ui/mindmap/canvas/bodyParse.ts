// A new document body reaching a shown map: a small one is parsed at once, a
// large one (as large as a first build takes in slices) in the parse worker,
// while the map keeps showing its tree. The worker's answer is taken only
// while it is still for the newest body and the map was not edited since.
import { parseOffThread } from '../../document';
import { buildsInSlices } from './firstBuild';
import { parseIntoModel, type CanvasModel } from './model';
import { markPhase, phase } from './phaseMarks';

/** What a body parser reads and tells around its model. */
export interface BodyParserHooks {
  /** The folds the tree takes, read when it is replaced. */
  foldedKeys(): ReadonlySet<string> | undefined;
  /** True while a map edit waits to be written: an answer arriving then is dropped. */
  editPending(): boolean;
  /** The tree was replaced by a late answer: the map is drawn again. */
  onReplaced(): void;
  /** Whether `body` is parsed in the worker; `buildsInSlices` unless given. */
  offThread?(body: string): boolean;
}

/** Parses the bodies a map is handed into its model (see the file's note). */
export interface BodyParser {
  /** Parses `body`; true when the tree was replaced at once, false when unchanged or left to the worker. */
  parse(body: string, title: string): boolean;
  /** Drops the answer still awaited, if any. */
  drop(): void;
}

/** A body parser for `model`. */
export function createBodyParser(model: CanvasModel, hooks: BodyParserHooks): BodyParser {
  let latest = 0;
  const parseHere = (body: string, title: string) => phase('parse', () => parseIntoModel(model, body, title, hooks.foldedKeys()));
  return {
    parse(body, title) {
      const ticket = ++latest;
      const same = body === model.lastBody && title === model.lastTitle;
      if (same || !(hooks.offThread ?? buildsInSlices)(body)) return parseHere(body, title);
      const answer = parseOffThread(body);
      if (!answer) return parseHere(body, title);
      const start = performance.now();
      const { lastBody, lastTitle } = model;
      void answer.then((ints) => {
        // A newer body, or a map edit written or waiting, makes this answer old.
        if (ticket !== latest || model.lastBody !== lastBody || model.lastTitle !== lastTitle || hooks.editPending()) return;
        markPhase('parse-worker', start);
        // Without an answer (the worker failed) the page parses the body itself.
        const replaced = phase('parse', () => parseIntoModel(model, body, title, hooks.foldedKeys(), ints ?? undefined));
        if (replaced) hooks.onReplaced();
      });
      return false;
    },
    drop() {
      latest++;
    },
  };
}
