// The classes and variables of the map's outer element.
import type { CSSProperties } from 'react';
import { isStructuredDirection } from '../directions';
import type { FullMindViewOptions } from './options';

/** The outer element's classes: the structured look and fill, the direction, then the caller's class. */
export function hostClassName(direction: string, options: Pick<FullMindViewOptions, 'structuredFill'>, className?: string): string {
  const classes = ['rf-host'];
  if (isStructuredDirection(direction)) classes.push('rf-structured', `rf-fill-${options.structuredFill}`, `rf-dir-${direction}`);
  if (className) classes.push(className);
  return classes.join(' ');
}

/** The outer element's variables: edge width and accent, then the caller's style. */
export function hostStyle(options: Pick<FullMindViewOptions, 'edgeWidth' | 'themeColor'>, style?: CSSProperties): CSSProperties {
  return { '--ql-edge-width': `${options.edgeWidth}px`, '--ql-accent': options.themeColor, ...style } as CSSProperties;
}
