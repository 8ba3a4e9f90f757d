#include "splitset/JoinEngine.h"

#include "core/Folder.h"
#include "core/Text.h"
#include "core/Unfinished.h"
#include "splitset/Messages.h"
#include "splitset/PartDigests.h"

namespace kolvex {

namespace {

std::optional<int> DigitIn(std::uint8_t digit, int low, int high) {
  if (digit < '0' + low || digit > '0' + high) return std::nullopt;
  return digit - '0';
}

}  // namespace

std::optional<PartHeader> ReadPartHeader(const std::string& path) {
  File part = File::OpenRead(path);
  PartHeader header{};
  if (part.ReadSome(header.data(), header.size()) != header.size()) return std::nullopt;
  return header;
}

std::optional<int> PartCountOf(const PartHeader& header) {
  return DigitIn(header[CountDigitOffset], MinParts, MaxParts);
}

std::optional<int> PartNumberOf(const PartHeader& header, int count) {
  return DigitIn(header[NumberDigitOffset], 1, count);
}

std::string OfferedJoinName(std::string_view partPath) {
  return DropLastChars(FileNameOf(partPath), PartDigitFromEnd);
}

std::string JoinedFilePath(std::string_view chosenName, const PartHeader& header) {
  std::string path(chosenName);
  path += '.';
  path += ExtensionOf(header);
  return path;
}

std::string SiblingPartPath(std::string_view partPath, int number) {
  return ReplaceCharFromEnd(partPath, PartDigitFromEnd, static_cast<char>('0' + number));
}

SiblingParts FindSiblingParts(std::string_view partPath, int count) {
  SiblingParts found;
  for (int number = 1; number <= count; ++number) {
    found.paths.push_back(SiblingPartPath(partPath, number));
    if (found.missing.empty() && !FileExists(found.paths.back())) {
      found.missing = found.paths.back();
    }
  }
  return found;
}

namespace {

// Hashes what the join reads while a proof is to be checked: the part in hand,
// header and all, and the joined file's bytes. Without a proof nothing is set up.
class JoinDigests {
 public:
  JoinDigests(CopyBuffer& buffer, JoinProof* proof) : proof_(proof) {
    if (proof_ != nullptr) digests_.emplace(buffer);
  }

  void BeginPart(const PartHeader& header) {
    if (proof_ != nullptr) digests_->BeginPart(header);
  }
  // Whether the part at `place` (from 0) holds what the proof recorded.
  bool PartHolds(std::size_t place) {
    if (proof_ == nullptr) return true;
    const Sha256Digest digest = digests_->EndPart();
    return !proof_->parts[place] || *proof_->parts[place] == digest;
  }
  bool WholeHolds() {
    if (proof_ == nullptr) return true;
    const Sha256Digest digest = digests_->Whole();
    return !proof_->whole || *proof_->whole == digest;
  }

 private:
  JoinProof* proof_;
  std::optional<PartDigests> digests_;
};

// Appends the parts' data to `output`, until a foreign part, a stop or a part
// that differs from its proof.
JoinOutcome AppendParts(std::span<PartLook> parts, const SetTag& expectedTag, File& output,
                        Gauge& gauge, CopyBuffer& buffer, JoinProof* proof) {
  JoinDigests digests(buffer, proof);
  bool accepted = false;
  for (PartLook& look : parts) {
    File& part = *look.file;
    gauge.SetTotal(part.SizeAtOpen());
    if (!look.header || TagOf(*look.header) != expectedTag) {
      return accepted ? JoinOutcome::ForeignPart : JoinOutcome::ForeignFirstPart;
    }
    accepted = true;
    part.Seek(PartHeaderSize);
    digests.BeginPart(*look.header);
    std::int64_t done = 0;
    if (BlockCopy(part, output, look.dataSize, done, buffer, gauge)) return JoinOutcome::Stopped;
    // What was judged is what was joined only if nothing was written to the
    // part meanwhile: a part still growing or cut short is no part of the set.
    if (part.Size() != part.SizeAtOpen()) part.FailResized(part.SizeAtOpen());
    if (!digests.PartHolds(static_cast<std::size_t>(&look - parts.data()))) {
      proof->differing = look.path;
      return JoinOutcome::Differs;
    }
    look.file.reset();
  }
  return digests.WholeHolds() ? JoinOutcome::Joined : JoinOutcome::Differs;
}

}  // namespace

JoinOutcome JoinParts(std::span<PartLook> parts, const SetTag& expectedTag,
                      const std::string& outputPath, Gauge& gauge, CopyBuffer& buffer,
                      JoinProof* proof) {
  const FolderOnDevice folder(FolderPartOf(outputPath));
  File output = File::CreateNew(outputPath);
  JoinOutcome outcome = JoinOutcome::Joined;
  try {
    outcome = AppendParts(parts, expectedTag, output, gauge, buffer, proof);
    // Also after a stop: what stays is on the device when the join ends.
    if (outcome == JoinOutcome::Joined || outcome == JoinOutcome::Stopped) output.Flush();
    output.Close();
  } catch (const FileError& error) {
    // Half a file under the name of the whole is worse than none.
    DiscardUnfinished(output, folder, error, UnfinishedJoinedFileText);
  }
  switch (outcome) {
    case JoinOutcome::ForeignPart:
      // Parts went in before the foreign one: the same holds.
      RemoveFile(outputPath);
      break;
    case JoinOutcome::ForeignFirstPart:
      break;
    case JoinOutcome::Differs:
      proof->removed = RemoveUnfinished(outputPath, folder, UnfinishedJoinedFileText);
      break;
    case JoinOutcome::Joined:
    case JoinOutcome::Stopped:
      folder.FlushNames();
      break;
  }
  return outcome;
}

}  // namespace kolvex
