import type { TableRow } from '../tableRow';
import { japaneseStarterDocument } from './starterDocument';

/**
 * Japanese texts of the theme manager, the map’s drop guide, the editor’s inserted texts
 * and tooltips, messages, conversion and the starter document. The font entries of the
 * theme manager are left to English.
 */
export const themesEditorConversionRows: readonly TableRow[] = [
  // Theme manager
  ['tm.title', 'エディターテーマ'],
  ['tm.desc', 'エディター本文の色と文字組みのプリセット。Quillora、Typora、Obsidian のテーマファイルを読み込めます — 形式はファイルの内容から判別されます — 読み込んだ後は自由に編集、追加、削除できます。'],
  ['tm.defaultName', 'Quillora 標準'],
  ['tm.defaultDesc', 'アプリのテーマカラーに従います'],
  ['tm.builtin', '組み込み'],
  ['tm.edit', '編集'],
  ['tm.editClose', '閉じる'],
  ['tm.duplicate', '複製'],
  ['tm.reset', 'リセット'],
  ['tm.resetTitle', '元の値に戻す'],
  ['tm.delete', '削除'],
  ['tm.newTheme', '+ 新しいテーマ'],
  ['tm.import', '⤓ テーマを読み込む'],
  ['tm.importHint', 'Quillora、Typora、Obsidian のテーマファイル (.css または .json)'],
  ['tm.importUnknown', 'このファイルにテーマが見つかりません。Quillora、Typora、Obsidian のテーマですか？'],
  ['tm.importedAs', '{source} のテーマとして読み込みました。'],
  ['tm.srcQuillora', 'Quillora'],
  ['tm.srcTypora', 'Typora'],
  ['tm.srcObsidian', 'Obsidian'],
  ['tm.importFailed', '取り込み失敗: {error}'],
  ['tm.readError', 'テーマを読み込めませんでした。'],
  ['tm.themeName', 'テーマ名'],
  ['tm.newThemeName', '新しいテーマ'],
  ['tm.fontPlaceholder', '既定'],
  ['tm.linkPlaceholder', 'アクセントカラーを継承'],
  ['tm.copySuffix', 'のコピー'],
  ['tm.pickColor', '色を選択'],
  ['tm.export', 'エクスポート'],
  ['tm.importQLInvalid', '有効な Quillora テーマファイルではありません。'],
  ['tm.variantLight', 'ライト'],
  ['tm.variantDark', 'ダーク'],
  ['tm.mode', 'ライト/ダークモード'],
  ['tm.mode.desc', 'どのテーマにもライトとダークの両方の外観があります — ここでエディターが使う方を選びます。'],
  ['tm.copyFromLight', 'ライトからコピー'],
  ['tm.copyFromDark', 'ダークからコピー'],

  // Theme token editor
  ['ct.group.basic', '基本'],
  ['ct.bg', '背景'],
  ['ct.text', '本文テキスト'],
  ['ct.accent', 'アクセント (箇条書きの記号)'],
  ['ct.link', 'リンク'],
  ['ct.selection', '選択範囲'],
  ['ct.font', '本文フォント'],
  ['ct.group.heading', '見出し・強調'],
  ['ct.heading', '見出し'],
  ['ct.strong', '太字'],
  ['ct.muted', '控えめなテキスト'],
  ['ct.headingFont', '見出しフォント'],
  ['ct.group.code', 'コード'],
  ['ct.codeFg', 'インラインコードの文字'],
  ['ct.codeBg', 'インラインコードの背景'],
  ['ct.codeblockBg', 'コードブロックの背景'],
  ['ct.codeFont', 'コードフォント'],
  ['ct.group.quote', '引用ブロック'],
  ['ct.quoteBorder', '引用のバー'],
  ['ct.quoteColor', '引用のテキスト'],
  ['ct.quoteBg', '引用の背景'],
  ['ct.quoteFont', '引用のフォント'],
  ['ct.group.table', '表・その他'],
  ['ct.tableBorder', '表の罫線'],
  ['ct.tableHeadBg', '表のヘッダーの背景'],
  ['ct.tableStripe', '表の縞模様'],
  ['ct.tableCodeBg', '表内のコードの背景'],
  ['ct.rule', '区切り線 (hr)'],
  ['ct.check', 'チェックボックス'],
  ['ct.foldBg', '折りたたみマーカーの背景'],

  // Drop guide of the map
  ['rf.addChild', '子として追加'],
  ['rf.addBefore', '上に追加'],
  ['rf.addAfter', '下に追加'],

  // Inserted texts
  ['editor.linkText', 'リンク'],
  ['editor.tableHead', 'ヘッダー'],
  ['editor.tableCell', 'セル'],

  // Footnote and anchor tooltips
  ['footnote.undefined', '定義なし: [^{id}]'],
  ['anchor.jumpHint', 'Ctrl+クリックでこの行へ移動'],
  ['anchor.undefined', '^{id} のアンカーを持つ行がありません'],
  ['anchor.emptyLine', '(空行)'],

  // Missing file and pasted images
  ['file.notFound', 'ファイルが見つかりません:\n{path}'],
  ['image.saveFirst', '画像を保存する前に、まずドキュメントを保存してください。'],
  ['image.saveFailed', '画像の保存に失敗しました:\n{error}'],

  // Conversion
  ['pandoc.docxLabel', 'Word 文書'],
  ['pandoc.htmlLabel', 'HTML 文書'],
  ['pandoc.pdfLabel', 'PDF 文書'],
  ['pandoc.pdfUnsupported', 'PDF へのエクスポートは Windows でのみ利用できます。\n代わりに HTML としてエクスポートし、ブラウザーから PDF に印刷してください。'],
  ['pandoc.notFound', 'Pandoc がインストールされていないか、PATH 上に見つかりません。\nhttps://pandoc.org/installing.html からインストールして、もう一度お試しください。'],
  ['pandoc.exportFailed', 'エクスポートに失敗しました:\n{error}'],
  ['pandoc.imagesLeftOut', 'エクスポートしましたが、{count} 個の画像を含められませんでした: {images}'],
  ['pandoc.importFailed', 'インポートに失敗しました:\n{error}'],
  ['pandoc.pdfImportWarning', 'PDF のテキストのみを抽出します — スキャンした PDF や画像だけの PDF には対応しておらず (OCR なし)、レイアウトも正確でない場合があります。\n続行しますか？'],
  ['pandoc.pdfImportEmpty', 'この PDF からテキストを抽出できませんでした。\nスキャンした文書や画像だけの文書の可能性があり、それらには対応していません。'],

  // Starter document
  ['starter.doc', japaneseStarterDocument],
];
