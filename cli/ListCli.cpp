/*
 * Prints a line for each record as the reader delivers it, then the totals. Nothing is collected,
 * so damage is asked about only after Next has returned false, when the lines before it are
 * already out. The totals therefore cover what could be read, and the exit code tells whether the
 * reader met damage.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "archive/RestoreEngine.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/FaultSentences.h"
#include "cli/Output.h"
#include "cli/ShownText.h"
#include "core/Text.h"

namespace kolvex::cli {

namespace {

// A record's name with the system's own separator between its folders, as
// the restore makes the path; a name too long for a line cut as PrintableName cuts it.
void AppendShownName(std::string& line, const std::string& name) {
  // The line already holds the kind and the size; only what is appended from here on has its
  // separators replaced.
  const std::size_t start = line.size();
  AppendPrintablePath(line, name.size() > 200 ? PrintableName(name) : name);
  std::replace_if(
      line.begin() + static_cast<std::ptrdiff_t>(start), line.end(),
      [](char c) { return c == '\\' || c == '/'; }, PathSeparator);
}

int List(const Arguments& args) {
  if (args.names.size() != 1) throw UsageError("Нужно одно имя: АРХИВ");
  const std::string& archive = args.names[0];
  if (!FileExists(archive)) throw Refusal(NoSuchFileText(PrintablePath(archive)));

  ArchiveReader reader(archive);
  std::int64_t files = 0;
  std::int64_t folders = 0;
  std::int64_t bytes = 0;
  std::string line;
  while (reader.Next()) {
    const ArchiveRecord& record = reader.Record();
    const bool folder = record.header.IsFolder();
    // A folder counts as 0 whatever its DataSize field holds, so the total covers file data alone.
    const std::int64_t size = folder ? 0 : record.header.DataSize;
    char number[32];
    // The longest 64-bit number takes 20 characters with its sign, so with two spaces and the
    // closing zero it fits in 32.
    std::snprintf(number, sizeof number, "%14lld  ", static_cast<long long>(size));
    line.assign(folder ? "папка " : "файл  ").append(number);
    AppendShownName(line, record.name);
    line += '\n';
    // Written as plain text and not as a format, so a "%" in a name stays as it is.
    Write(Stream::Output, line);
    (folder ? folders : files) += 1;
    bytes += size;
  }
  Print(Stream::Output, "Записей: %lld (файлов %lld, папок %lld), данных %lld байт\n",
        static_cast<long long>(files + folders), static_cast<long long>(files),
        static_cast<long long>(folders), static_cast<long long>(bytes));
  // Comes after the totals and goes to the error stream, so a redirected list does not contain it.
  if (reader.Damage()) {
    Print(Stream::Errors, "%s\n", FaultSentence(DamageFault(archive, *reader.Damage())).c_str());
    return kRefused;
  }
  return kDone;
}

}  // namespace

const Command kListCommand = {
    "list",
    {},
    "kolvex-cli list АРХИВ\n"
    "  Показывает записи архива (вид, размер, имя) и итог; ничего не пишет.\n"
    "  Код выхода 1, если архив повреждён.\n",
    List,
};

}  // namespace kolvex::cli
