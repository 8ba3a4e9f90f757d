#pragma once

#include <optional>
#include <string>

#include "core/BlockCopy.h"
#include "core/Outcome.h"

namespace kolvex {

// What the restore asks its front end, in this order.
class RestoreQuestions {
 public:
  virtual ~RestoreQuestions() = default;
  // The archive; nothing when none is given.
  virtual std::optional<std::string> Archive() = 0;
  // The new folder to restore `archivePath` into; nothing when none is given.
  virtual std::optional<std::string> Folder(const std::string& archivePath) = 0;
  // The copy begins: the gauge that shows it and can stop it.
  virtual Gauge& Copying(const std::string& archivePath) = 0;
};

struct RestoreOptions {
  // An archive that is not there is refused by name (the command line), not
  // passed over in silence (the window, whose user just chose it).
  bool refuseMissingArchive = false;
};

// The restore: the archive must be there (also once the folder is chosen), the
// folder must not, the files must fit in the file system that will hold it
// (CheckRestoreFits); then it is made and the archive's records recreated in it.
// A file error ends it as Failed; what came before stays.
Outcome RunRestore(RestoreQuestions& questions, const RestoreOptions& options = {});

}  // namespace kolvex
