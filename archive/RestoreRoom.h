#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Outcome.h"

// Whether the files of an archive fit where the restore puts them, judged
// before the new folder is made.
namespace kolvex {

// What a restore will write, from one walk over the records' heads that reads
// no name and skips the data; it ends at the first record whose head is
// damaged, as the restore does, and counts only the records before it.
struct RestoreSpace {
  // The files' data, each rounded up to whole units, and a unit for every
  // record besides: what a folder's entry and a file's end take up.
  std::int64_t needed = 0;
  // The largest file record's data, and where that record starts; -1 without one.
  std::int64_t largestFile = -1;
  std::int64_t largestAt = 0;
};
RestoreSpace WalkRecordHeads(const std::string& archivePath, std::int64_t unit);

// Refuses the restore of `archivePath` into the new folder `folder` when a file
// would be larger than the file system holding it takes, or the files would not
// fit in its free space.
std::optional<Fault> CheckRestoreFits(const std::string& archivePath, const std::string& folder);

}  // namespace kolvex
