import type { TableRow } from '../tableRow';

/** Chinese texts of the file operations' own messages. */
export const fileSafetyRows: readonly TableRow[] = [
  ['file.saveFailed', '无法保存 {name}。\n{error}'],
  ['file.invalidText', '{name} 不是有效的 UTF-8 文本。其中无效的字节显示为“\uFFFD”，且不会自动保存。'],
  ['file.saveInvalidText', '{name} 不是有效的 UTF-8 文本。保存后，其中无效的字节将永久替换为“\uFFFD”。仍要保存吗？'],
  ['file.closeConfirm', '{name} 有未保存的更改。仍要关闭吗？'],
  ['frontmatter.fenceLine', '仅含“---”的一行会让属性在此处结束，因此这段文字暂时无法保存。请修改或删除该行。'],
  ['file.changedOnDisk', '在你有未保存的更改时，另一个程序在磁盘上更改了 {name}。'],
  ['file.reloadFromDisk', '重新载入（放弃我的更改）'],
  ['file.keepMine', '保留我的版本（覆盖文件）'],
  ['settings.storageFull', '无法保存设置：存放设置的磁盘已满。请释放一些空间，然后再次更改设置。'],
  ['file.isFolder', '这是文件夹而不是文档，因此未打开:\n{path}'],
];
