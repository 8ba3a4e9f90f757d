#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/File.h"
#include "splitset/PartFormat.h"

// What the join judges before the joined file exists, the same for the window,
// the command line and `info`: the part it starts from, where each other part
// goes (the same rule for parts found by name and parts chosen by hand), and
// whether the parts' sizes can be those of a finished split.
namespace kolvex {

enum class PartFault {
  NoHeader,          // shorter than a part's header
  Foreign,           // another set tag
  BadCount,          // a count digit outside 2 to 7
  BadNumber,         // a number digit outside 1 to the count
  BadExtension,      // an extension field that is damage
  Renamed,           // the name no longer carries the part's digit where the split put it
  SameFile,          // the same file as an earlier part, under another name
  Taken,             // the same file again, or another of a number already taken
  CountDiffers,      // another count than the first part's
  ExtensionDiffers,  // another extension field than the first part's
  OutOfPlace,        // a number digit other than the place the part's name gives it
  Incomplete,        // sizes that no finished split leaves
};

// The text the user is shown; NoHeader and Foreign share the one for a missing part.
const char* PartFaultText(PartFault fault);
// The text for a part the user chose by hand, which says plainly that a part of
// another set is one.
const char* ChosenPartFaultText(PartFault fault);

// The first fault of the part a join starts from, whose header is given. The
// automatic join also needs the part's own digit sixth from the end of its file
// name, where the split puts it and where the join puts the other parts' digits.
std::optional<PartFault> CheckFirstPart(std::string_view path, const PartHeader& header,
                                        bool automatic);

// One part file as the join sees it before anything is written.
struct PartLook {
  std::string path;
  std::optional<PartHeader> header;  // nothing: the file is shorter than a header
  std::int64_t dataSize = 0;         // the bytes behind the header
  FileIdentity identity;
  // The part, held open from its look to its copy, so that the file judged is
  // the file joined, whatever takes its name meanwhile.
  std::optional<File> file;
};
// Opens the part and looks at it. Throws FileError when the file cannot be
// opened or read.
PartLook LookAtPart(const std::string& path);

// Where a part goes in its set, or why it cannot go there.
struct PartVerdict {
  int place = 0;  // 1 to the count; 0 when the part has no number of the set
  std::optional<PartFault> fault;
};
// Judges `part` for the set that `first` (the header of the part the join
// started from) belongs to, `taken` being the parts already given their
// places. Its number gives its place; when `place` is given, that is the only
// place it may take, as the automatic join named it for that place.
PartVerdict JudgePart(const PartLook& part, const PartHeader& first,
                      std::span<const PartLook> taken, std::optional<int> place = std::nullopt);

enum class SizesVerdict {
  Fit,         // the sizes of a finished split of 3 to 7 equal parts
  Unfit,       // no finished split leaves these sizes: one was stopped, or a part damaged
  Unknowable,  // one or two parts: a cut may lie anywhere
};
// The parts of a set in number order. A finished split of N = 3 to 7 parts leaves
// N-1 parts of the same size and a last one larger by less than N bytes, of at
// least MinSplitSize bytes in all.
SizesVerdict JudgeSizes(std::span<const PartLook> parts);

struct SetProblem {
  PartFault fault;
  std::string path;  // the part at fault; empty for the sizes of the whole set
};
struct JudgedSet {
  // The parts looked at, in number order and held open: all of them, or those
  // up to the one at fault.
  std::vector<PartLook> parts;
  std::optional<SetProblem> problem;
};
// How JudgeSet looks at each part: LookAtPart, or a look at parts kept elsewhere.
using PartLooker = std::function<PartLook(const std::string& path)>;
// Looks at parts 1 to N in order and gives the first problem: a part at fault,
// then sizes that do not fit. Throws FileError when a part cannot be read.
JudgedSet JudgeSet(std::span<const std::string> paths, const PartHeader& first,
                   const PartLooker& look = LookAtPart);

}  // namespace kolvex
