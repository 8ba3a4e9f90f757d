#include <cstdio>
#include <string>

#include "archive/RestoreEngine.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "core/Text.h"

namespace kolvex::cli {

int List(const Arguments& args) {
  if (args.names.size() != 1) throw UsageError("Нужно одно имя: АРХИВ");
  const std::string& archive = args.names[0];
  if (!FileExists(archive)) throw Refusal(NoSuchFileText(archive));

  ArchiveReader reader(archive);
  std::int64_t files = 0;
  std::int64_t folders = 0;
  std::int64_t bytes = 0;
  while (reader.Next()) {
    const ArchiveRecord& record = reader.Record();
    bool folder = record.header.IsFolder();
    std::printf("%s %14lld  %s\n", folder ? "папка" : "файл ",
                folder ? 0LL : static_cast<long long>(record.header.DataSize),
                PrintableName(LocalPathOf(record.name)).c_str());
    (folder ? folders : files) += 1;
    if (!folder) bytes += record.header.DataSize;
  }
  std::printf("Записей: %lld (файлов %lld, папок %lld), данных %lld байт\n",
              static_cast<long long>(files + folders), static_cast<long long>(files),
              static_cast<long long>(folders), static_cast<long long>(bytes));
  if (reader.Damage()) {
    std::fprintf(stderr, "%s\n", DescribeDamage(archive, *reader.Damage()).c_str());
    return kRefused;
  }
  return kDone;
}

}  // namespace kolvex::cli
