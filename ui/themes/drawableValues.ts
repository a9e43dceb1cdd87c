// Which token texts the style sheets may draw with. A theme is outside
// input (a file, another editor's stylesheet): a colour token reaches the
// page only as a colour and a font token only as a list of family names,
// so no token text can name an image or any other address to fetch.

/** The colour keywords of CSS, in lower case. */
const NAMED_COLORS = new Set(
  (
    'aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown ' +
    'burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan ' +
    'darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred ' +
    'darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink ' +
    'deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold ' +
    'goldenrod gray green greenyellow grey honeydew hotpink indianred indigo ivory khaki lavender lavenderblush ' +
    'lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey ' +
    'lightpink lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow lime ' +
    'limegreen linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen ' +
    'mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin ' +
    'navajowhite navy oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise ' +
    'palevioletred papayawhip peachpuff peru pink plum powderblue purple rebeccapurple red rosybrown royalblue ' +
    'saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue slateblue slategray slategrey snow ' +
    'springgreen steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen ' +
    'transparent currentcolor'
  ).split(' '),
);

/** The functions that give a colour; no other function may appear in a colour token. */
const COLOR_FUNCTIONS = new Set(['rgb', 'rgba', 'hsl', 'hsla', 'hwb', 'lab', 'lch', 'oklab', 'oklch', 'color', 'color-mix', 'light-dark']);

const HEX_COLOR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const FUNCTION_NAME = /([a-z-]+)\s*\(/gi;

/** Whether every "(" of `text` is closed, in order. */
function balanced(text: string): boolean {
  let depth = 0;
  for (const c of text) {
    if (c === '(') depth++;
    else if (c === ')' && --depth < 0) return false;
  }
  return depth === 0;
}

/**
 * True when `text` is a CSS colour: a hex colour, a colour keyword, or one
 * colour function (rgb(), hsl(), color-mix(), …) whose arguments hold only
 * numbers, keywords and further colours.
 */
export function isCssColor(text: string): boolean {
  const value = text.trim();
  if (HEX_COLOR.test(value) || NAMED_COLORS.has(value.toLowerCase())) return true;
  // No strings, escapes, comments or declarations: only what colour functions are made of.
  if (!/^[a-z-]+\s*\([a-z0-9\s#.,%+\-/()]*\)$/i.test(value) || !balanced(value)) return false;
  for (const match of value.matchAll(FUNCTION_NAME)) {
    if (!COLOR_FUNCTIONS.has(match[1]!.toLowerCase())) return false;
  }
  return true;
}

/** True when `text` is a list of font family names, plain or quoted, with nothing else in it. */
export function isFontFamilyList(text: string): boolean {
  return /^[^(){};:\\!@<>/*]*$/.test(text);
}

/** Whether a token is a font stack (its key names a font) rather than a colour. */
export function isFontTokenKey(key: string): boolean {
  return key.toLowerCase().includes('font');
}

/** Whether the style sheets may draw the token `key` with `value`. */
export function isDrawableTokenValue(key: string, value: string): boolean {
  return isFontTokenKey(key) ? isFontFamilyList(value) : isCssColor(value);
}
