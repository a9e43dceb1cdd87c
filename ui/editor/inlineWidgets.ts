// The small widgets of the live preview that stand in a line of text: task
// boxes, bullets, images and video players. Each compares by value, so an
// unchanged image keeps its element while the user types elsewhere.
import { WidgetType, type EditorView } from '@codemirror/view';
import type { TaskState } from '../document';
import { youtubeIframeAllow, youtubeIframeSandbox } from './imageNotation';

/** A task box in one of the six states. */
export class TaskBoxWidget extends WidgetType {
  constructor(readonly state: TaskState) {
    super();
  }
  override eq(other: TaskBoxWidget): boolean {
    return other.state === this.state;
  }
  toDOM(): HTMLElement {
    const box = document.createElement('span');
    box.className = `cm-md-task cm-md-task--${this.state}`;
    box.setAttribute('role', 'checkbox');
    box.setAttribute('aria-checked', String(this.state === 'done'));
    return box;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

/** The "•" shown in place of a "-", "*" or "+" list mark. */
export class BulletWidget extends WidgetType {
  override eq(): boolean {
    return true;
  }
  toDOM(): HTMLElement {
    const bullet = document.createElement('span');
    bullet.className = 'cm-md-bullet';
    bullet.textContent = '•';
    return bullet;
  }
}

/** An image with an optional size in pixels. */
export class ImageWidget extends WidgetType {
  constructor(
    readonly url: string,
    readonly alt: string,
    readonly width?: number,
    readonly height?: number,
  ) {
    super();
  }
  override eq(other: ImageWidget): boolean {
    return other.url === this.url && other.alt === this.alt && other.width === this.width && other.height === this.height;
  }
  toDOM(view: EditorView): HTMLElement {
    const img = document.createElement('img');
    img.className = 'cm-md-img';
    img.src = this.url;
    img.alt = this.alt;
    if (this.width !== undefined) img.style.width = `${this.width}px`;
    if (this.height !== undefined) img.style.height = `${this.height}px`;
    else {
      const remeasure = (): void => view.requestMeasure();
      img.addEventListener('load', remeasure);
      img.addEventListener('error', remeasure);
    }
    return img;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

/** A YouTube player, sandboxed so that it cannot reach the page's bridge. */
export class VideoWidget extends WidgetType {
  constructor(
    readonly videoId: string,
    readonly width?: number,
    readonly height?: number,
  ) {
    super();
  }
  override eq(other: VideoWidget): boolean {
    return other.videoId === this.videoId && other.width === this.width && other.height === this.height;
  }
  toDOM(): HTMLElement {
    const wrap = document.createElement('div');
    wrap.className = 'cm-md-youtube';
    const frame = document.createElement('iframe');
    frame.src = `https://www.youtube.com/embed/${this.videoId}`;
    frame.width = String(this.width ?? 560);
    frame.height = String(this.height ?? 315);
    frame.allowFullscreen = true;
    frame.setAttribute('allow', youtubeIframeAllow);
    frame.setAttribute('sandbox', youtubeIframeSandbox);
    frame.style.border = '0';
    wrap.appendChild(frame);
    return wrap;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}
