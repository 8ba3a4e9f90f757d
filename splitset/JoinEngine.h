#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockCopy.h"
#include "core/Sha256.h"
#include "splitset/PartChecks.h"
#include "splitset/PartFormat.h"

namespace kolvex {

enum class JoinOutcome {
  Joined,            // every part appended
  Stopped,           // the user stopped the copy; the output keeps what was written
  ForeignPart,       // a part of another set after accepted ones; the output is deleted
  ForeignFirstPart,  // the first part belongs to another set; the output stays, empty
  Differs,           // a part's bytes or the joined file's are not those recorded at the
                     // split; the output is deleted
};

// What the set's checksum file records of the parts being joined: each part
// file's digest, by its place in the set (nothing for a part it does not
// name), and the joined file's.
struct JoinProof {
  std::array<std::optional<Sha256Digest>, MaxParts> parts;
  std::optional<Sha256Digest> whole;
  // Filled by JoinParts when the join Differs: the part that differs (empty
  // when the parts agree and the joined file does not), and what became of
  // the output.
  std::string differing;
  FileFault removed;
};

// The header of a part file, or nothing when the file is too short to hold one.
// Throws FileError when the file cannot be opened or read.
std::optional<PartHeader> ReadPartHeader(const std::string& path);

// The number of parts the header announces, MinParts to MaxParts; nothing for
// any other digit: a split writes no set of one part.
std::optional<int> PartCountOf(const PartHeader& header);
// The part's own number, 1 to `count`; nothing for any other digit.
std::optional<int> PartNumberOf(const PartHeader& header, int count);

// The file name offered for the joined file: the part's name without its folder,
// its part digit and ".ptz1"; empty for a name of six characters or fewer.
std::string OfferedJoinName(std::string_view partPath);
// The joined file's path: the name the user chose, a dot and the source's
// extension from the header. The dot is there even when the extension is empty.
// Only for a header whose extension field is sound (IsSoundExtensionField).
std::string JoinedFilePath(std::string_view chosenName, const PartHeader& header);

// The path of part `number` of the set that `partPath` belongs to, named as the
// split names its parts: the sixth character from the end replaced by the digit.
std::string SiblingPartPath(std::string_view partPath, int number);
struct SiblingParts {
  std::vector<std::string> paths;
  // The first of them that is not an existing file; empty when all are.
  std::string missing;
};
// The paths of parts 1 to `count` beside `partPath`.
SiblingParts FindSiblingParts(std::string_view partPath, int count);

// Creates `outputPath` (never over an existing file) and appends the data of each
// part in turn, through the file its look holds open, after checking that its
// header carries `expectedTag`. A part too short for a header is treated as
// foreign. Nothing is read from the parts behind a foreign part or a stop. The
// gauge is scaled for each part file's whole size.
// Throws FileError when the output cannot be created, a part cannot be read or
// has another size after its copy than at its look, or a write fails; after the
// output was created the error also says that it was removed. With `proof`,
// each part file is hashed as it is read and compared when its copy ends, and
// the joined file once all are in.
JoinOutcome JoinParts(std::span<PartLook> parts, const SetTag& expectedTag,
                      const std::string& outputPath, Gauge& gauge, CopyBuffer& buffer,
                      JoinProof* proof = nullptr);

}  // namespace kolvex
