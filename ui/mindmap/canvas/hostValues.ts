// What the store-connected map host derives from the application state: the
// root title, the options record, the labels, the theme variables, and a
// writer that only ever writes into the document the map was built for.
import type { AppState } from '../../app/store';
import { displayName } from '../../app/files/paths';
import type { Translate } from '../../i18n';
import { findThemePreset, themeTokensFor, tokensToCssVars } from '../../themes';
import { mindCssAliases } from '../core';
import type { MindViewLabelsInput, MindViewOptions } from './options';

const TEXT_ENDING = /\.(md|markdown|txt)$/i;

/** The root topic for a file without a leading title: its name without a text ending, or "MindMap". */
export function mindTitleFor(path: string | null | undefined): string {
  if (!path) return 'MindMap';
  return displayName(path).replace(TEXT_ENDING, '') || 'MindMap';
}

/** The fourteen settings the map view reads, as a list in option order. */
export function optionValues(s: AppState): unknown[] {
  return [
    s.themeColor,
    s.mindColorful,
    s.circularBorderDepth,
    s.mindHGap,
    s.mindVGap,
    s.mindEdgeShape,
    s.structuredEdgeShape,
    s.structuredNodeFill,
    s.fishboneAngle,
    s.mindEdgeWidth,
    s.mindCenterSelected,
    s.maxHeadingLevel,
    s.editorListIndent,
    s.mindNodeNumbers,
  ];
}

/** The map options from the settings. */
export function mindOptionsFrom(s: AppState): MindViewOptions {
  return {
    themeColor: s.themeColor,
    colorful: s.mindColorful,
    circularDepth: s.circularBorderDepth,
    hGap: s.mindHGap,
    vGap: s.mindVGap,
    edgeShape: s.mindEdgeShape,
    structuredEdgeShape: s.structuredEdgeShape,
    structuredFill: s.structuredNodeFill,
    fishboneAngle: s.fishboneAngle,
    edgeWidth: s.mindEdgeWidth,
    centerSelected: s.mindCenterSelected,
    maxHeadingLevel: s.maxHeadingLevel,
    listIndent: s.editorListIndent,
    showNodeNumbers: s.mindNodeNumbers,
  };
}

/** The map's labels in the interface language. */
export function mindLabelsFrom(t: Translate): MindViewLabelsInput {
  return {
    addChild: t('rf.addChild'),
    addBefore: t('rf.addBefore'),
    addAfter: t('rf.addAfter'),
    directions: {
      left: t('dir.left'),
      right: t('dir.right'),
      side: t('dir.side'),
      down: t('dir.down'),
      fishbone: t('dir.fishbone'),
      radial: t('dir.radial'),
    },
    flowers: t('mind.flowers'),
    mobileAddChild: t('mobile.addChild'),
    mobileAddSibling: t('mobile.addSibling'),
    mobileEdit: t('mobile.editNode'),
    mobileDelete: t('mobile.deleteNode'),
    building: t('rf.building'),
  };
}

/** The theme tokens of the chosen editor theme, then the map's "--ql-" names for them. */
export function mindThemeStyle(s: Pick<AppState, 'editorTheme' | 'editorThemeMode' | 'editorThemePresets'>): Record<string, string> {
  const tokens = themeTokensFor(findThemePreset(s.editorThemePresets, s.editorTheme), s.editorThemeMode);
  return { ...tokensToCssVars(tokens), ...mindCssAliases };
}

/** The background dot colour: the theme's rule colour, else a light grey. */
export function mindDotColor(s: Pick<AppState, 'editorTheme' | 'editorThemeMode' | 'editorThemePresets'>): string {
  return themeTokensFor(findThemePreset(s.editorThemePresets, s.editorTheme), s.editorThemeMode)?.rule || '#e6e6e6';
}

/** What a map writes through: the store's body and folds. */
export interface MapWriteTarget {
  getState(): Pick<AppState, 'revision' | 'setMarkdown' | 'setFoldedKeys'>;
}

/**
 * Writers for the map's body and folds that act only while the document the
 * map was built for (the revision it was mounted with) is still shown; after
 * a switch, an edit still closing in the old map writes nothing.
 */
export function guardedWriters(store: MapWriteTarget, revision: number) {
  const current = (): boolean => store.getState().revision === revision;
  return {
    onChange(body: string): void {
      if (current()) store.getState().setMarkdown(body);
    },
    onFoldedKeysChange(keys: ReadonlySet<string>): void {
      if (current()) store.getState().setFoldedKeys(keys);
    },
  };
}
