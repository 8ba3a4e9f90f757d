#include "archive/PackRefusals.h"

#include <cstdio>

#include "archive/EntryList.h"
#include "core/File.h"

namespace kolvex {

namespace {

// The path as a line of text: bytes that are no valid UTF-8 as \xHH, so that
// the user sees which ones they are and no terminal or window mangles them.
std::string Shown(std::string_view path) {
  std::string shown;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t start = pos;
    if (DecodeUtf8At(path, pos)) {
      shown.append(path.substr(start, pos - start));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(path[start]));
      shown += hex;
    }
  }
  return shown;
}

std::string Quoted(const std::string& path) {
  return "«" + Shown(path) + "»";
}

const char* const kRefused = "Архив не создан: ";
const char* const kRename = " Переименуйте его.";

}  // namespace

std::string PathTooLongText(const std::string& path) {
  return kRefused + std::string("путь ") + Quoted(path) + " слишком длинный для системы.";
}

std::string NameTooLongText(std::string_view storedName) {
  return kRefused + std::string("в архиве получилось бы имя «") +
         PrintableName(DecodeName(storedName)) + "» длиннее " + std::to_string(MaxNameLength) +
         " знаков, а таких длинных имён архив не хранит.";
}

std::string BackslashText(const std::string& path) {
  return kRefused + std::string("в имени ") + Quoted(path) +
         " есть знак «\\», которым архив разделяет папки, и оно вернулось бы из архива иначе." +
         kRename;
}

std::string UnencodableText(const std::string& path, const Cp1251Miss& miss,
                            std::size_t nameOffset) {
  const std::string_view bytes =
      std::string_view(path).substr(nameOffset + miss.offset, miss.length);
  if (!miss.character) {
    return kRefused + std::string("в имени ") + Quoted(path) + " есть байты " + Shown(bytes) +
           ", которые не составляют знака UTF-8, и оно вернулось бы из архива иначе." + kRename;
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*miss.character));
  return kRefused + std::string("в имени ") + Quoted(path) + " есть знак «" + std::string(bytes) +
         "» (" + code + "), которого нет в кодировке архива (Windows-1251), и оно вернулось бы " +
         "из архива иначе." + kRename;
}

std::string RefusedNameText(const std::string& path, NameFault fault) {
  if (fault == NameFault::Drive) {
    return kRefused + std::string("имя ") + Quoted(path) +
           " начинается с буквы и двоеточия, как имя диска, и из архива не восстановится." +
           kRename;
  }
  if (fault == NameFault::Empty) {
    return kRefused + std::string("у папки ") + Quoted(path) + " нет имени.";
  }
  return kRefused + std::string("имя ") + Quoted(path) + " нельзя сохранить в архиве.";
}

std::string SameNameText(const std::string& first, const std::string& second,
                         const std::string& name) {
  if (first == second) return kRefused + Quoted(first) + " указан дважды.";
  return kRefused + Quoted(first) + " и " + Quoted(second) + " получили бы в архиве одно имя «" +
         Shown(name) + "», и при восстановлении второй заменил бы первый. Уберите один из них " +
         "или переименуйте.";
}

std::string UnreadableFolderText(const std::string& folder, int error) {
  return kRefused + std::string("не удалось прочитать папку ") + Quoted(folder) + ": " +
         SystemReason(error) + ".";
}

std::string NotFileOrFolderText(const std::string& path) {
  return kRefused + Quoted(path) + " — не файл и не папка (канал, устройство или сокет).";
}

std::string FolderTooOftenText(const std::string& first, const std::string& last) {
  return kRefused + std::string("к одной папке ведут ссылки по более чем ") +
         std::to_string(MaxFolderListings) + " разным путям, среди них " + Quoted(first) + " и " +
         Quoted(last) + ", и её содержимое попало бы в архив столько же раз. " +
         "Уберите лишние ссылки.";
}

}  // namespace kolvex
