/*
 * Turns each reason for not creating an archive into a Fault the front end can show. The caller
 * has already found what is wrong; the functions here only choose the wording and fill its {}
 * places. Paths pass through PathShown, so that broken bytes stay visible, and every message goes
 * through Refused, which sets the common opening before it.
 */
#include "archive/PackRefusals.h"

#include <cstdio>
#include <utility>
#include <vector>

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
    // The loop has no step of its own: it relies on DecodeUtf8At moving pos on, by one byte when
    // it fails, since only the byte at start is written then. The bytes 41 FF 42 give A\xFFB.
    if (DecodeUtf8At(path, pos)) {
      shown.append(path.substr(start, pos - start));
    } else {
      char hex[8];
      // Without the cast a byte above 7F could be widened as a negative number and print more than
      // two digits.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(path[start]));
      shown += hex;
    }
  }
  return shown;
}

// The path at fault, shown so, for the front end to quote.
FaultValue PathShown(const std::string& path) {
  return PathValue(Shown(path));
}

// The refusal's pattern, after what the refusal means.
Fault Refused(const std::string& pattern, std::vector<FaultValue> values) {
  // The opening holds no {}, so the values still match the pattern's places in order.
  return Phrased("Архив не создан: " + pattern, std::move(values));
}

// Starts with a space because it is appended to a finished sentence.
const char* const kRename = " Переименуйте его.";

}  // namespace

Fault PathTooLongFault(const std::string& path) {
  return Refused("путь {} слишком длинный для системы.", {PathShown(path)});
}

Fault NameTooLongFault(std::string_view storedName) {
  return Refused(
      "в архиве получилось бы имя «{}» длиннее {} знаков, а таких длинных имён архив не хранит.",
      {TextValue(PrintableName(DecodeName(storedName))), NumberValue(MaxNameLength)});
}

Fault BackslashFault(const std::string& path) {
  return Refused(std::string("в имени {} есть знак «\\», которым архив разделяет папки, и оно "
                             "вернулось бы из архива иначе.") +
                     kRename,
                 {PathShown(path)});
}

Fault UnencodableFault(const std::string& path, const Cp1251Miss& miss, std::size_t nameOffset) {
  // miss.offset counts from the name's start, not the path's: for "/tmp/x→" nameOffset 5 and
  // offset 1 give the three bytes at 6. The view points into path, so the values below take
  // copies.
  const std::string_view bytes =
      std::string_view(path).substr(nameOffset + miss.offset, miss.length);
  if (!miss.character) {
    return Refused(std::string("в имени {} есть байты {}, которые не составляют знака UTF-8, и "
                               "оно вернулось бы из архива иначе.") +
                       kRename,
                   {PathShown(path), TextValue(Shown(bytes))});
  }
  // At least four digits, more when needed: U+2192, U+1F600.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*miss.character));
  return Refused(std::string("в имени {} есть знак «{}» ({}), которого нет в кодировке архива "
                             "(Windows-1251), и оно вернулось бы из архива иначе.") +
                     kRename,
                 {PathShown(path), TextValue(std::string(bytes)), TextValue(code)});
}

Fault RefusedNameFault(const std::string& path, NameFault fault) {
  if (fault == NameFault::Drive) {
    return Refused(std::string("имя {} начинается с буквы и двоеточия, как имя диска, и из архива "
                               "не восстановится.") +
                       kRename,
                   {PathShown(path)});
  }
  if (fault == NameFault::Empty) return Refused("у папки {} нет имени.", {PathShown(path)});
  // Any other NameFault gets this general wording.
  return Refused("имя {} нельзя сохранить в архиве.", {PathShown(path)});
}

Fault SameNameFault(const std::string& first, const std::string& second, const std::string& name) {
  // Compared byte for byte; two different paths that end in one stored name get the longer
  // message.
  if (first == second) return Refused("{} указан дважды.", {PathShown(first)});
  return Refused(
      "{} и {} получили бы в архиве одно имя «{}», и при восстановлении второй заменил бы "
      "первый. Уберите один из них или переименуйте.",
      {PathShown(first), PathShown(second), TextValue(Shown(name))});
}

Fault UnreadableFolderFault(const std::string& folder, int error) {
  return Refused("не удалось прочитать папку {}: {}.", {PathShown(folder), ReasonValue(error)});
}

Fault NotFileOrFolderFault(const std::string& path) {
  return Refused("{} — не файл и не папка (канал, устройство или сокет).", {PathShown(path)});
}

Fault FolderTooOftenFault(const std::string& first, const std::string& last) {
  // The number quoted is the limit, not a count of the paths found; first and last are examples.
  return Refused(
      "к одной папке ведут ссылки по более чем {} разным путям, среди них {} и {}, и её "
      "содержимое попало бы в архив столько же раз. Уберите лишние ссылки.",
      {NumberValue(MaxFolderListings), PathShown(first), PathShown(last)});
}

}  // namespace kolvex
