import type { TableRow } from '../tableRow';

/** Korean texts of the file operations' own messages. */
export const fileSafetyRows: readonly TableRow[] = [
  ['file.saveFailed', '{name}을(를) 저장하지 못했습니다.\n{error}'],
  ['file.invalidText', '{name}은(는) 올바른 UTF-8 텍스트가 아닙니다. 잘못된 바이트는 “\uFFFD”로 표시되며, 이 문서는 자동으로 저장되지 않습니다.'],
  ['file.saveInvalidText', '{name}은(는) 올바른 UTF-8 텍스트가 아니었습니다. 저장하면 잘못된 바이트가 “\uFFFD”로 영구히 바뀝니다. 그래도 저장하시겠습니까?'],
  ['file.closeConfirm', '{name}에 저장하지 않은 변경 사항이 있습니다. 그래도 닫을까요?'],
  ['frontmatter.fenceLine', '“---”만 있는 줄에서 속성이 끝나 버리므로 이 내용은 아직 저장할 수 없습니다. 그 줄을 바꾸거나 지우세요.'],
  ['file.changedOnDisk', '저장하지 않은 변경 사항이 있는 동안 다른 프로그램이 디스크의 {name}을(를) 바꾸었습니다.'],
  ['file.reloadFromDisk', '다시 불러오기(내 변경 사항 버리기)'],
  ['file.keepMine', '내 것 유지(파일 덮어쓰기)'],
  ['settings.storageFull', '설정을 저장하지 못했습니다. 설정이 저장되는 디스크가 가득 찼습니다. 공간을 확보한 뒤 설정을 다시 바꾸세요.'],
  ['file.isFolder', '문서가 아니라 폴더이므로 열지 않았습니다:\n{path}'],
];
