#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/PackEngine.h"
#include "archive/PackRefusals.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"

namespace kolvex::cli {

namespace {

// "photos/" names the folder photos: its records are named from "photos".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::int64_t DataBytes(const std::vector<PackEntry>& entries) {
  std::int64_t total = 0;
  for (const PackEntry& entry : entries) total += entry.listedSize;
  return total;
}

}  // namespace

int Pack(const Arguments& args) {
  if (args.names.size() < 2) throw UsageError("Нужны АРХИВ и хотя бы один ЭЛЕМЕНТ");
  const std::string& archive = args.names[0];
  std::vector<std::string> items;
  for (auto it = args.names.begin() + 1; it != args.names.end(); ++it) {
    std::string item = WithoutTrailingSlashes(*it);
    if (item == "/") throw Refusal("Корень файловой системы не упаковывается");
    if (!FileExists(item) && !FolderExists(item)) {
      // Something is there, after links: a FIFO, a device or a socket.
      if (::access(item.c_str(), F_OK) == 0) throw Refusal(NotFileOrFolderText(item));
      throw Refusal("Нет такого файла или папки: " + item);
    }
    items.push_back(item);
  }
  if (PathTaken(archive)) throw Refusal(std::string(ArchiveExistsText) + "\n" + archive);

  // The window writes its list from the last item dropped; here the records
  // follow the order the items were given in.
  std::reverse(items.begin(), items.end());
  EntryList list = BuildEntryList(items);
  if (!list.refusal.empty()) throw Refusal(list.refusal);

  TerminalProgress progress(DataBytes(list.entries), args.quiet);
  CopyBuffer buffer;
  // Ctrl+C is looked at before every record too: a tree of small files, whose
  // copies never look, stops after a whole record.
  return WriteArchive(list.entries, archive, progress, buffer, StopLooks::AlsoBetweenRecords)
             ? kStopped
             : kDone;
}

}  // namespace kolvex::cli
