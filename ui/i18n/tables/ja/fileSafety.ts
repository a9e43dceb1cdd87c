import type { TableRow } from '../tableRow';

/** Japanese texts of the file operations' own messages. */
export const fileSafetyRows: readonly TableRow[] = [
  ['file.saveFailed', '{name} を保存できませんでした。\n{error}'],
  ['file.invalidText', '{name} は有効な UTF-8 テキストではありません。無効なバイトは「\uFFFD」と表示され、自動保存されません。'],
  ['file.saveInvalidText', '{name} は有効な UTF-8 テキストではありませんでした。保存すると無効なバイトは「\uFFFD」に置き換えられ、元に戻せません。保存しますか？'],
  ['file.closeConfirm', '{name} には未保存の変更があります。閉じてもよろしいですか？'],
  ['frontmatter.fenceLine', '「---」だけの行でプロパティが終わってしまうため、このテキストはまだ保存できません。その行を変更するか削除してください。'],
  ['file.changedOnDisk', '未保存の変更がある間に、別のプログラムがディスク上の {name} を変更しました。'],
  ['file.reloadFromDisk', '再読み込み（自分の変更を破棄）'],
  ['file.keepMine', '自分の変更を残す（ファイルを上書き）'],
  ['settings.storageFull', '設定を保存できませんでした。設定を保存するディスクがいっぱいです。空き容量を確保してから、もう一度設定を変更してください。'],
  ['file.isFolder', 'ドキュメントではなくフォルダーのため、開きませんでした:\n{path}'],
];
