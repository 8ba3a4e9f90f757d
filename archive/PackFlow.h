#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/EntryList.h"
#include "archive/PackEngine.h"
#include "core/BlockCopy.h"
#include "core/Outcome.h"

namespace kolvex {

// What the pack asks its front end, in this order.
class PackQuestions {
 public:
  virtual ~PackQuestions() = default;
  // The files and folders to pack, the record of the last one first.
  virtual std::vector<std::string> Items() = 0;
  // The archive's path: empty when no name was given, nothing when the user
  // gave up choosing one.
  virtual std::optional<std::string> Archive() = 0;
  // Every check has passed and the copy begins: the gauge that shows it and can stop it.
  virtual Gauge& Copying(const EntryList& list) = 0;
};

struct PackOptions {
  StopLooks looks = StopLooks::InLargeFiles;
  // The archive's checksum file is written too, once the archive is on the
  // device; its name is refused as the archive's is.
  bool checksum = false;
};

inline constexpr const char* NoItemsText = "Выберите файлы, папки";
inline constexpr const char* NoArchiveNameText = "Нет имени файла";

// The pack: items to pack, a name, an archive name not taken by anything, every
// name of the whole tree one the archive carries back exactly, the archive
// fitting in its folder's file system; then the records. A file error ends it
// as Failed, the archive removed; a stop that removed it says so in the
// Stopped outcome's words.
Outcome RunPack(PackQuestions& questions, const PackOptions& options = {});

}  // namespace kolvex
