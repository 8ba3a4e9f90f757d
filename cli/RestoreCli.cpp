#include <string>

#include "archive/RestoreEngine.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"

namespace kolvex::cli {

int Restore(const Arguments& args) {
  if (args.names.size() != 2) throw UsageError("Нужны два имени: АРХИВ и ПАПКА");
  const std::string& archive = args.names[0];
  const std::string& folder = args.names[1];
  if (!FileExists(archive)) throw Refusal("Нет такого файла: " + archive);
  if (FolderExists(folder)) throw Refusal(FolderExistsText);
  MakeFolder(folder);

  TerminalProgress progress(File::OpenRead(archive).Size(), args.quiet);
  CopyBuffer buffer;
  RestoreOutcome outcome = RestoreArchive(archive, folder, progress, buffer);
  switch (outcome.status) {
    case RestoreOutcome::Done:
      return kDone;
    case RestoreOutcome::Stopped:
      return kStopped;
    case RestoreOutcome::Damaged:
      break;
  }
  throw Refusal(DescribeDamage(archive, *outcome.damage) + " " + RestoreStoppedText);
}

}  // namespace kolvex::cli
