#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/BlockCopy.h"
#include "core/ChecksumFile.h"
#include "core/Outcome.h"
#include "splitset/PartFormat.h"

// The split without its windows: the checks that can refuse a split, with the
// texts the user is shown, and the writing of the part files. The window's
// command and any other front end go through the same steps in this order:
//
//   PrepareSplit      part 1's name free, source measured and sampled
//   (choose a plan)   MakeCutPlan / MakeEqualPlan, accepted by IsExecutablePlan
//   CheckPartNames    every part's name free, right before anything is created
//   WriteParts        the part files, one after the other
namespace kolvex {

// What the split learns from its source before the plan is chosen.
struct SplitSource {
  std::string path;
  std::int64_t size = 0;
  // The file that was measured: the split copies from it or from nothing.
  FileIdentity identity;
  SetTag tag{};
  ExtensionField extension{};
};

// An expected refusal: the one fixed text the user is shown, after which the
// split ends with nothing written.
struct SplitRefusal {
  Fault fault;
};

// The base name offered for the parts: the source's file name without its
// folder, its extension and the extension's dot.
std::string OfferedSplitBase(std::string_view sourcePath);

// Refuses when part 1 of `base` exists (looked at before the source is opened),
// then opens the source and refuses when it holds fewer than MinSplitSize bytes
// or when its extension could not be stored so that the join accepts it;
// otherwise returns the source's size, identity, set tag and extension field. A
// source that cannot be opened throws FileError.
std::variant<SplitSource, SplitRefusal> PrepareSplit(const std::string& sourcePath,
                                                     std::string_view base);

// A plan that writes all its parts: 2 to 7 of them, none empty, adding up to `size`.
bool IsExecutablePlan(const SplitPlan& plan, std::int64_t size);

// Refuses, naming the first of parts 1 to `count` of `base` whose name is taken
// by anything: a file, a folder, a link (also one that leads nowhere).
std::optional<SplitRefusal> CheckPartNames(std::string_view base, int count);

// Writes parts 1 to plan.count of `base` (each created new: check the names
// first; a name taken since then throws), each a header and its stretch of the source, read in one
// pass. The gauge shows the progress over the whole source. When the gauge asks for a stop, the
// part in hand keeps what it holds and no further part is created. Returns true when stopped. The
// plan must be executable for source.size. A source that is no longer the file measured (another
// size, or another file put in its place) throws FileError before any part is created, as does a
// part that cannot be created. A failed read, write or flush removes the part in hand and throws
// FileError saying so; the parts written before stay. With `sums`, the bytes are
// hashed as they pass and, unless stopped, the lines of the set's checksum file
// are put there: the whole source's, named as the join names the joined file
// by default, then each part file's.
bool WriteParts(const SplitSource& source, std::string_view base, const SplitPlan& plan,
                Gauge& gauge, CopyBuffer& buffer, std::vector<ChecksumLine>* sums = nullptr);

// The set's checksum file: the base and ".sha256".
std::string SplitChecksumPath(std::string_view base);

}  // namespace kolvex
