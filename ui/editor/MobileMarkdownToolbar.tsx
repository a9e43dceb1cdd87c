import type { Translate } from '../i18n';
import { insertCodeBlock, insertDivider, insertTable, setHeadingLevel, setLinePrefix, toggleWrap } from './editorCommands';
import { insertImage, insertLink } from './linkCommands';

/** The touch toolbar's buttons: icon, label key and action on the active view. */
export const MOBILE_TOOLS: readonly { icon: string; label: string; run: () => void }[] = [
  { icon: 'H1', label: 'para.h1', run: () => setHeadingLevel(1) },
  { icon: 'H2', label: 'para.h2', run: () => setHeadingLevel(2) },
  { icon: 'H3', label: 'para.h3', run: () => setHeadingLevel(3) },
  { icon: 'B', label: 'format.bold', run: () => toggleWrap('**') },
  { icon: 'I', label: 'format.italic', run: () => toggleWrap('*') },
  { icon: 'S', label: 'format.strike', run: () => toggleWrap('~~') },
  { icon: '<>', label: 'format.code', run: () => toggleWrap('`') },
  { icon: '•', label: 'para.bullet', run: () => setLinePrefix('bullet') },
  { icon: '1.', label: 'para.ordered', run: () => setLinePrefix('ordered') },
  { icon: '☑', label: 'para.task', run: () => setLinePrefix('task') },
  { icon: '❝', label: 'para.quote', run: () => setLinePrefix('quote') },
  { icon: '{}', label: 'para.codeBlock', run: () => insertCodeBlock() },
  { icon: '🔗', label: 'format.link', run: () => void insertLink() },
  { icon: '🖼', label: 'format.image', run: () => void insertImage() },
  { icon: '▦', label: 'para.table', run: () => insertTable() },
  { icon: '―', label: 'para.hr', run: () => insertDivider() },
];

/** The class naming a tool by its icon: the icon's ASCII letters and digits only. */
export const toolClass = (icon: string): string => `md-tool md-tool-${icon.replace(/[^A-Za-z0-9]/g, '')}`;

/** The row of formatting buttons under the editor on touch devices. */
export function MobileMarkdownToolbar({ t }: { t: Translate }) {
  return (
    <div className="md-toolbar" role="toolbar">
      {MOBILE_TOOLS.map((tool) => (
        <button
          key={tool.label}
          type="button"
          className={toolClass(tool.icon)}
          title={t(tool.label)}
          aria-label={t(tool.label)}
          onMouseDown={(event) => event.preventDefault()}
          onClick={tool.run}
        >
          {tool.icon}
        </button>
      ))}
    </div>
  );
}
