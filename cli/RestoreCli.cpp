/*
 * Runs the restore flow with answers taken from the two names on the command line, the archive
 * first and the folder second. The flow calls back into the question object for them and for the
 * gauge, and its outcome becomes the exit code.
 */
#include <optional>
#include <string>

#include "archive/RestoreFlow.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"
#include "core/File.h"

namespace kolvex::cli {

namespace {

// The restore's questions, answered from the command line.
class CliRestore : public RestoreQuestions {
 public:
  explicit CliRestore(const Arguments& args) : args_(args) {}

  std::optional<std::string> Archive() override { return args_.names[0]; }
  std::optional<std::string> Folder(const std::string&) override { return args_.names[1]; }
  Gauge& Copying(const std::string& archivePath) override {
    return progress_.emplace(File::OpenRead(archivePath).Size(), args_.quiet);
  }

 private:
  // A reference, not a copy: the arguments must outlive this object.
  const Arguments& args_;
  std::optional<TerminalProgress> progress_;
};

int Restore(const Arguments& args) {
  if (args.names.size() != 2) throw UsageError("Нужны два имени: АРХИВ и ПАПКА");
  Outcome outcome;
  {
    // Leaving this scope destroys the bar held inside, and its destructor writes the closing line
    // break, also when an exception passes through.
    CliRestore questions(args);
    outcome = RunRestore(questions, {.refuseMissingArchive = true});
  }
  // The progress bar has ended its line before anything else is said.
  return ReportEnd(outcome);
}

}  // namespace

const Command kRestoreCommand = {
    "restore",
    {"--quiet", "-q"},
    "kolvex-cli restore АРХИВ ПАПКА [--quiet]\n"
    "  Восстанавливает файлы и папки архива в новую ПАПКУ (её не должно быть).\n"
    "  Ничего не пишется вне ПАПКИ; на повреждённой записи работа останавливается.\n",
    Restore,
};

}  // namespace kolvex::cli
