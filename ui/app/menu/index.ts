export { buildMenus } from './buildMenus';
export type { Menu, MenuFlags, MenuItem, Swatch } from './types';
