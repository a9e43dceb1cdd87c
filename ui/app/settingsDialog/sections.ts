// The dialog's sections in sidebar order. A section shows either rows of its
// own or the component of another part of the program; a section whose
// component is not part of this build is left out of the sidebar.
import type { ComponentType, ReactNode } from 'react';
import { AboutSection } from '../about/AboutSection';
import { ThemeManager } from '../../themes/manager/ThemeManager';
import { StickersSection } from '../../effects/stickers/StickersSection';
import { EffectsSection } from '../../effects/EffectsSection';
import type { SettingRowSpec } from './rows';
import { appearanceRows, filesRows, generalRows, mindmapRows } from './sectionRows';

export const settingsSectionIds = ['general', 'appearance', 'themes', 'stickers', 'effects', 'mindmap', 'files', 'about'] as const;
export type SettingsSectionId = (typeof settingsSectionIds)[number];

/** What a section drawn by its own component is given. */
export interface SectionProps {
  /** The About section's update row, where updates are offered. */
  readonly updateRow?: ReactNode;
}

export type SectionBody = { readonly rows: readonly SettingRowSpec[] } | { readonly component: ComponentType<SectionProps> };

export interface SettingsSection {
  readonly value: SettingsSectionId;
  readonly labelKey: string;
  readonly icon: string;
  /** What the section shows; none while its component is not built. */
  readonly body?: SectionBody;
}

export const settingsSectionList: readonly SettingsSection[] = [
  { value: 'general', labelKey: 'settings.section.general', icon: '⚙', body: { rows: generalRows } },
  { value: 'appearance', labelKey: 'settings.section.appearance', icon: '◐', body: { rows: appearanceRows } },
  { value: 'themes', labelKey: 'settings.section.themes', icon: '🎨', body: { component: ThemeManager } },
  { value: 'stickers', labelKey: 'settings.section.stickers', icon: '🌸', body: { component: StickersSection } },
  { value: 'effects', labelKey: 'settings.section.effects', icon: '❄', body: { component: EffectsSection } },
  { value: 'mindmap', labelKey: 'settings.section.mindmap', icon: '🗺', body: { rows: mindmapRows } },
  { value: 'files', labelKey: 'settings.section.files', icon: '🗂', body: { rows: filesRows } },
  { value: 'about', labelKey: 'settings.section.about', icon: 'ℹ', body: { component: AboutSection } },
];

/** The sections the sidebar lists: those with a body. */
export const shownSections = settingsSectionList.filter((section) => section.body !== undefined);

/** The section to open at: the one asked for when it is shown, else General. */
export function startSection(asked: SettingsSectionId | undefined): SettingsSection {
  return shownSections.find((section) => section.value === asked) ?? shownSections[0]!;
}
