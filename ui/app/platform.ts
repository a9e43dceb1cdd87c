/** What the interface needs to know about the device it runs on. */
export interface PlatformFlags {
  readonly isMobile: boolean;
  readonly isDesktop: boolean;
  readonly isWindows: boolean;
  readonly isMac: boolean;
}

/** The flags a user-agent text gives; letter case does not matter. */
export function platformFlags(userAgent: string): PlatformFlags {
  const isMobile = /android|iphone|ipad|ipod/i.test(userAgent);
  const isDesktop = !isMobile;
  return {
    isMobile,
    isDesktop,
    isWindows: isDesktop && /windows/i.test(userAgent),
    isMac: isDesktop && /macintosh|mac os x/i.test(userAgent),
  };
}

const flags = platformFlags(globalThis.navigator?.userAgent ?? '');

/** A touch device: phone or tablet. */
export const isMobile = flags.isMobile;
/** Not a touch device. */
export const isDesktop = flags.isDesktop;
/** A desktop running Windows. */
export const isWindows = flags.isWindows;
/** A desktop running macOS. */
export const isMac = flags.isMac;

/**
 * A shortcut label as menus show it: unchanged ("Ctrl+Shift+S") except on
 * macOS, where the modifiers become ⌥ ⇧ ⌘ in that order before the key (⇧⌘S).
 */
export function formatShortcut(label: string, mac: boolean = isMac): string {
  if (!mac) return label;
  const parts = label.split('+');
  const key = parts.pop() ?? '';
  const modifiers = new Set(parts.map((part) => part.toLowerCase()));
  return (modifiers.has('alt') ? '⌥' : '') + (modifiers.has('shift') ? '⇧' : '') + (modifiers.has('ctrl') ? '⌘' : '') + key;
}
