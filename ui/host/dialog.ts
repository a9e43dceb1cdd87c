import { invoke } from './bridge';

// The system's dialogs. Every answer comes back when the user has chosen.

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenOptions {
  title?: string;
  multiple?: boolean;
  directory?: boolean;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface SaveOptions {
  title?: string;
  /** A file name, or a whole path to start in. */
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface MessageOptions {
  title?: string;
  kind?: MessageKind;
}

/** The chosen path, the chosen paths with `multiple`, or null when cancelled. */
export function open(options: OpenOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenOptions): Promise<string | null>;
export function open(options: OpenOptions = {}): Promise<string | string[] | null> {
  return invoke('plugin:dialog|open', { ...options });
}

/** The chosen path, or null when cancelled; replacing a file was confirmed. */
export function save(options: SaveOptions = {}): Promise<string | null> {
  return invoke('plugin:dialog|save', { ...options });
}

/** A message box with one OK button. */
export async function message(text: string, options: MessageOptions = {}): Promise<void> {
  await invoke('plugin:dialog|message', { message: text, ...options, buttons: 'Ok' });
}

/** A Yes/No question: true for Yes; a box closed otherwise counts as No. */
export async function ask(text: string, options: MessageOptions = {}): Promise<boolean> {
  return (await invoke<string>('plugin:dialog|message', { message: text, ...options, buttons: 'YesNo' })) === 'Yes';
}

/** An OK/Cancel question: true for OK. */
export async function confirm(text: string, options: MessageOptions = {}): Promise<boolean> {
  return (await invoke<string>('plugin:dialog|message', { message: text, ...options, buttons: 'OkCancel' })) === 'Ok';
}
