// Shows the margin flowers on their own, over the whole window, for checks
// driven through the automation handle.
import { createRoot, type Root } from 'react-dom/client';
import { FloraMargins } from './floraMargins';

let mounted: { root: Root; host: HTMLElement } | null = null;

/** Shows (true) or removes (false) a free-standing margin-flower layer. */
export function mountFloraMargins(on: boolean): void {
  if (!on) {
    mounted?.root.unmount();
    mounted?.host.remove();
    mounted = null;
    return;
  }
  if (mounted) return;
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;inset:0;display:flex;pointer-events:none;z-index:4';
  document.body.append(host);
  const root = createRoot(host);
  root.render(<FloraMargins />);
  mounted = { root, host };
}
