// Converts pasted HTML off the page's thread: a large page takes seconds.
import { htmlToMarkdown } from './htmlToMarkdown';

self.onmessage = (event: MessageEvent<{ id: number; html: string }>) => {
  const { id, html } = event.data;
  self.postMessage({ id, markdown: htmlToMarkdown(html) });
};
