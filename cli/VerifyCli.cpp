#include <optional>
#include <string>
#include <vector>

#include "archive/RestoreEngine.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/Output.h"
#include "cli/ShownText.h"
#include "cli/TerminalProgress.h"
#include "core/ChecksumFile.h"
#include "core/Folder.h"
#include "core/Text.h"
#include "splitset/JoinEngine.h"

namespace kolvex::cli {

namespace {

// The checksum file that speaks for `path`, and the one name in it to check,
// when only one is.
struct Checked {
  std::string sums;
  std::optional<std::string> only;
};

Checked ChecksumFileFor(const std::string& path) {
  const std::string name = FileNameOf(path);
  if (name.ends_with(ChecksumFileEnding)) return {path, std::nullopt};
  // A part: its set, by the checksum file of the split beside it.
  if (name.ends_with(".ptz1") && ReadPartHeader(path)) {
    const std::string sums = OfferedJoinName(path) + std::string(ChecksumFileEnding);
    return {NameStart(path) == 0 ? sums : JoinPath(FolderPartOf(path), sums), std::nullopt};
  }
  return {ArchiveChecksumPath(path), name};
}

int Verify(const Arguments& args) {
  if (args.names.size() != 1) throw UsageError("Нужно одно имя: ФАЙЛ");
  const std::string& path = args.names[0];
  if (!FileExists(path)) throw Refusal(NoSuchFileText(PrintablePath(path)));
  const Checked checked = ChecksumFileFor(path);
  if (!FileExists(checked.sums)) {
    throw Refusal("Нет файла контрольных сумм: " + PrintablePath(checked.sums));
  }
  const ChecksumList sums = ReadChecksumFile(checked.sums);

  // What the checksum file names that is there; lines for files that are not
  // are passed over, as sha256sum --ignore-missing does.
  std::vector<std::pair<std::string, const ChecksumLine*>> files;
  std::int64_t total = 0;
  for (const ChecksumLine& line : sums.lines) {
    if (checked.only && FindChecksum(sums, *checked.only) != &line) continue;
    const std::string file = ChecksummedPath(checked.sums, line.name);
    const PathLook look = LookAt(file);
    if (look.kind != PathLook::File) continue;
    files.emplace_back(file, &line);
    total += look.size;
  }
  if (files.empty()) {
    throw Refusal("Ни одного файла, названного в " + PrintablePath(checked.sums) +
                  (checked.only ? ", нет: " + PrintablePath(path) : std::string(", нет")));
  }

  std::string report;
  bool allMatch = true;
  {
    TerminalProgress progress(total, args.quiet);
    CopyBuffer buffer;
    for (const auto& [file, line] : files) {
      const std::optional<Sha256Digest> digest = DigestOfFile(file, buffer, progress);
      if (!digest) return kStopped;
      const bool matches = *digest == line->digest;
      allMatch = allMatch && matches;
      report += PrintablePath(file) + (matches ? ": OK\n" : ": отличается от записанного\n");
    }
  }
  // After the progress bar has ended its line.
  Write(Stream::Output, report);
  return allMatch ? kDone : kRefused;
}

}  // namespace

const Command kVerifyCommand = {
    "verify",
    {"--quiet", "-q"},
    "kolvex-cli verify ФАЙЛ [--quiet]\n"
    "  Сверяет файлы с контрольными суммами SHA-256 (формат sha256sum); ничего не пишет.\n"
    "  ЧАСТЬ: весь её набор и собранный файл, если он есть, по ОСНОВА.sha256 рядом;\n"
    "  АРХИВ: архив по АРХИВ.sha256 рядом; ФАЙЛ.sha256: всё, что в нём названо.\n"
    "  Файлы, которых нет, пропускаются. Код выхода 0, только если проверен хотя бы\n"
    "  один файл и все совпали.\n",
    Verify,
};

}  // namespace kolvex::cli
