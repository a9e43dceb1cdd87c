/** One colour of the swatches row. */
export interface Swatch {
  color: string;
  active: boolean;
  onClick: () => void;
}

/** One entry of a menu, as the bar and the touch drawer draw it. */
export interface MenuItem {
  kind: 'item' | 'sep' | 'header' | 'submenu' | 'swatches';
  /** The action's name or the list's label key; absent for separators and list entries without a name. */
  id?: string;
  /** The text shown, already translated (theme preset and recent file names as they are). */
  label?: string;
  /** The shortcut label, already formatted for the system. */
  shortcut?: string;
  disabled?: boolean;
  checked?: boolean;
  onClick?: () => void;
  /** The tooltip (the full path of a recent file). */
  title?: string;
  /** The entries of a submenu. */
  items?: MenuItem[];
  /** The colours of a swatches row. */
  swatches?: Swatch[];
}

/** A menu of the bar: "file", "edit", "paragraph", "format", "view", "theme" or "help". */
export interface Menu {
  id: string;
  label: string;
  items: MenuItem[];
}

/** What the menus need to know of the device. */
export interface MenuFlags {
  isMac: boolean;
  isMobile: boolean;
}
