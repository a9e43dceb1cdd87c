import type { ButtonHTMLAttributes } from 'react';
import { usePressedTitle, type PressedTitleProps } from './pressedTitle';

/** What a `PressedTitleButton` takes: a button's attributes, with the title and the pointer handlers its own. */
export type PressedTitleButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, keyof PressedTitleProps | 'type'> & { title: string };

/** A button whose click removes, covers or moves it; its title is left out while it is pressed. */
export function PressedTitleButton({ title, ...props }: PressedTitleButtonProps) {
  return <button type="button" {...props} {...usePressedTitle(title)} />;
}
