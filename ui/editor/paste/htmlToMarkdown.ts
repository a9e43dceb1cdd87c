// Rich text from the clipboard as Markdown: the HTML parsed as a fragment,
// turned into a Markdown syntax tree and written with the GitHub extensions,
// all with the toolchain's default style ("*" bullets and emphasis, "**"
// strong, "#" headings, "```" fences, "***" rules, "~~" strikethrough).
import rehypeParse from 'rehype-parse';
import rehypeRemark from 'rehype-remark';
import remarkGfm from 'remark-gfm';
import remarkStringify from 'remark-stringify';
import { unified } from 'unified';
import { withoutComments } from './htmlComments';

const processor = unified()
  .use(rehypeParse, { fragment: true })
  .use(rehypeRemark)
  .use(remarkGfm)
  .use(remarkStringify)
  .freeze();

/** The Markdown of an HTML fragment, comments (and a browser's fragment markers) dropped, trimmed; may be empty. */
export function htmlToMarkdown(html: string): string {
  const text = withoutComments(html);
  if (!text.trim()) return '';
  return String(processor.processSync(text)).trim();
}
