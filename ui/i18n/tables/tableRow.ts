/** One row of a string table: a dotted text key and its text. */
export type TableRow = readonly [key: string, text: string];
