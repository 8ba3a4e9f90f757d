#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "archive/PackFlow.h"
#include "archive/PackRefusals.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/FaultSentences.h"
#include "cli/ShownText.h"
#include "cli/TerminalProgress.h"
#include "core/Folder.h"
#include "core/Text.h"

namespace kolvex::cli {

namespace {

std::int64_t DataBytes(const EntryList& list) {
  std::int64_t total = 0;
  for (const PackEntry& entry : list.entries) total += entry.listedSize;
  return total;
}

// The pack's questions, answered from the command line.
class CliPack : public PackQuestions {
 public:
  explicit CliPack(const Arguments& args) : args_(args) {}

  // The items as given, each one that is there; the records follow their order.
  std::vector<std::string> Items() override {
    std::vector<std::string> items;
    for (auto it = args_.names.begin() + 1; it != args_.names.end(); ++it) {
      // "photos/" names the folder photos: its records are named from "photos".
      std::string item = WithoutTrailingSeparators(*it);
      // A root ("/", "C:\") has no name to store.
      if (FileNameOf(item).empty()) {
        throw Refusal("Корень файловой системы не упаковывается");
      }
      if (!FileExists(item) && !FolderExists(item)) {
        // Something is there, after links: a FIFO, a device or a socket.
        if (LookAt(item).kind == PathLook::Other)
          throw Refusal(FaultSentence(NotFileOrFolderFault(item)));
        throw Refusal("Нет такого файла или папки: " + PrintablePath(item));
      }
      items.push_back(item);
    }
    // The window writes its list from the last item dropped; here the records
    // follow the order the items were given in.
    std::reverse(items.begin(), items.end());
    return items;
  }

  std::optional<std::string> Archive() override { return args_.names[0]; }

  Gauge& Copying(const EntryList& list) override {
    return progress_.emplace(DataBytes(list), args_.quiet);
  }

 private:
  const Arguments& args_;
  std::optional<TerminalProgress> progress_;
};

int Pack(const Arguments& args) {
  if (args.names.size() < 2) throw UsageError("Нужны АРХИВ и хотя бы один ЭЛЕМЕНТ");
  Outcome outcome;
  {
    CliPack questions(args);
    // Ctrl+C is looked at before every record too: a tree of small files, whose
    // copies never look, stops after a whole record.
    outcome =
        RunPack(questions, {.looks = StopLooks::AlsoBetweenRecords, .checksum = args.checksum});
  }
  // The progress bar has ended its line before anything else is said.
  return ReportEnd(outcome);
}

}  // namespace

const Command kPackCommand = {
    "pack",
    {"--checksum", "--quiet", "-q"},
    "kolvex-cli pack АРХИВ ЭЛЕМЕНТ... [--checksum] [--quiet]\n"
    "  Собирает файлы и папки (со всем содержимым) в один файл без сжатия.\n"
    "  Записи идут в порядке элементов; существующий АРХИВ не перезаписывается.\n"
    "  Каждое имя должно вернуться из архива точно таким же (Windows-1251), иначе\n"
    "  архив не создаётся. Ссылки на папки раскрываются: папка, к которой ведут\n"
    "  два имени, попадает в архив под каждым. Архив, не дописанный из-за ошибки\n"
    "  или остановленный на границе записей, удаляется: он выглядел бы целым.\n"
    "  --checksum  записать и АРХИВ.sha256 с контрольной суммой SHA-256 архива\n"
    "              в формате sha256sum, когда архив на диске\n",
    Pack,
};

}  // namespace kolvex::cli
