import type { TableRow } from '../tableRow';
import { chineseStarterDocument } from './starterDocument';

/**
 * Simplified Chinese texts of the theme manager, the map’s drop guide, the editor’s inserted
 * texts and tooltips, messages, conversion and the starter document. The font entries of
 * the theme manager are left to English.
 */
export const themesEditorConversionRows: readonly TableRow[] = [
  // Theme manager
  ['tm.title', '编辑器主题'],
  ['tm.desc', '编辑器正文的颜色与排版预设。可导入 Quillora、Typora 或 Obsidian 主题文件 —— 格式会根据文件本身自动识别 —— 之后可自由编辑、添加和删除。'],
  ['tm.defaultName', 'Quillora 默认'],
  ['tm.defaultDesc', '跟随应用主题色'],
  ['tm.builtin', '内置'],
  ['tm.edit', '编辑'],
  ['tm.editClose', '关闭'],
  ['tm.duplicate', '创建副本'],
  ['tm.reset', '重置'],
  ['tm.resetTitle', '恢复为原始值'],
  ['tm.delete', '删除'],
  ['tm.newTheme', '+ 新建主题'],
  ['tm.import', '⤓ 导入主题'],
  ['tm.importHint', 'Quillora、Typora 或 Obsidian 主题文件（.css 或 .json）'],
  ['tm.importUnknown', '此文件中没有找到主题。它是 Quillora、Typora 或 Obsidian 主题吗？'],
  ['tm.importedAs', '已识别为 {source} 主题并导入。'],
  ['tm.srcQuillora', 'Quillora'],
  ['tm.srcTypora', 'Typora'],
  ['tm.srcObsidian', 'Obsidian'],
  ['tm.importFailed', '导入失败: {error}'],
  ['tm.readError', '无法读取主题。'],
  ['tm.themeName', '主题名称'],
  ['tm.newThemeName', '新主题'],
  ['tm.fontPlaceholder', '默认'],
  ['tm.linkPlaceholder', '继承强调色'],
  ['tm.copySuffix', '副本'],
  ['tm.pickColor', '选择颜色'],
  ['tm.export', '导出'],
  ['tm.importQLInvalid', '不是有效的 Quillora 主题文件。'],
  ['tm.variantLight', '浅色'],
  ['tm.variantDark', '深色'],
  ['tm.mode', '浅色/深色模式'],
  ['tm.mode.desc', '每个主题都同时带有浅色和深色两种外观 —— 在此选择编辑器使用哪一种。'],
  ['tm.copyFromLight', '从浅色复制'],
  ['tm.copyFromDark', '从深色复制'],

  // Theme token editor
  ['ct.group.basic', '基本'],
  ['ct.bg', '背景'],
  ['ct.text', '正文文本'],
  ['ct.accent', '强调色（项目符号）'],
  ['ct.link', '链接'],
  ['ct.selection', '选区'],
  ['ct.font', '正文字体'],
  ['ct.group.heading', '标题 · 强调'],
  ['ct.heading', '标题'],
  ['ct.strong', '加粗'],
  ['ct.muted', '次要文本'],
  ['ct.headingFont', '标题字体'],
  ['ct.group.code', '代码'],
  ['ct.codeFg', '行内代码文本'],
  ['ct.codeBg', '行内代码背景'],
  ['ct.codeblockBg', '代码块背景'],
  ['ct.codeFont', '代码字体'],
  ['ct.group.quote', '引用块'],
  ['ct.quoteBorder', '引用竖线'],
  ['ct.quoteColor', '引用文本'],
  ['ct.quoteBg', '引用背景'],
  ['ct.quoteFont', '引用字体'],
  ['ct.group.table', '表格 · 其他'],
  ['ct.tableBorder', '表格边框'],
  ['ct.tableHeadBg', '表头背景'],
  ['ct.tableStripe', '表格条纹'],
  ['ct.tableCodeBg', '表格内代码背景'],
  ['ct.rule', '分隔线（hr）'],
  ['ct.check', '复选框'],
  ['ct.foldBg', '折叠标记背景'],

  // Drop guide of the map
  ['rf.addChild', '添加为子节点'],
  ['rf.addBefore', '添加到上方'],
  ['rf.addAfter', '添加到下方'],

  // Inserted texts
  ['editor.linkText', '链接'],
  ['editor.tableHead', '表头'],
  ['editor.tableCell', '单元格'],

  // Footnote and anchor tooltips
  ['footnote.undefined', '未定义: [^{id}]'],
  ['anchor.jumpHint', '按住 Ctrl 单击可跳转到此行'],
  ['anchor.undefined', '没有以 ^{id} 作为锚点的行'],
  ['anchor.emptyLine', '（空行）'],

  // Missing file and pasted images
  ['file.notFound', '找不到文件:\n{path}'],
  ['image.saveFirst', '请先保存文档，再保存图片。'],
  ['image.saveFailed', '图片保存失败:\n{error}'],

  // Conversion
  ['pandoc.docxLabel', 'Word 文档'],
  ['pandoc.htmlLabel', 'HTML 文档'],
  ['pandoc.pdfLabel', 'PDF 文档'],
  ['pandoc.pdfUnsupported', 'PDF 导出仅在 Windows 上可用。\n请改为导出为 HTML，再在浏览器中打印为 PDF。'],
  ['pandoc.notFound', '未安装 Pandoc，或无法在 PATH 中找到它。\n请从 https://pandoc.org/installing.html 安装后重试。'],
  ['pandoc.exportFailed', '导出失败:\n{error}'],
  ['pandoc.imagesLeftOut', '已导出，但有 {count} 张图片无法包含: {images}'],
  ['pandoc.importFailed', '导入失败:\n{error}'],
  ['pandoc.pdfImportWarning', '只会提取 PDF 中的文本 —— 不支持扫描版或纯图片 PDF（无 OCR），版式也可能与原文不完全一致。\n是否继续？'],
  ['pandoc.pdfImportEmpty', '无法从此 PDF 中提取任何文本。\n它可能是扫描版或纯图片文档，此类文档不受支持。'],

  // Starter document
  ['starter.doc', chineseStarterDocument],
];
