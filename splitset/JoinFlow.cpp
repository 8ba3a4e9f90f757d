#include "splitset/JoinFlow.h"

#include <algorithm>
#include <utility>

#include "core/ChecksumFile.h"
#include "core/File.h"
#include "core/Folder.h"
#include "core/Room.h"
#include "core/Text.h"
#include "splitset/JoinEngine.h"
#include "splitset/PartChecks.h"

namespace kolvex {

namespace {

class Join {
 public:
  Join(JoinQuestions& questions, const JoinOptions& options)
      : questions_(questions), options_(options) {}

  Outcome Run() {
    const std::optional<std::string> first = questions_.FirstPart();
    if (!first) return Cancelled();
    if (!FileExists(*first)) return Cancelled();
    // A file that cannot be a part is refused before the output is named.
    const std::optional<PartHeader> header = ReadPartHeader(*first);
    if (!header) {
      return Refused({.what = Fault::AboutGivenPath, .phrase = NoPartsText, .path = *first});
    }
    // Its extension names the output, so it is judged first too.
    if (std::optional<PartFault> fault = CheckFirstPart(*first, *header, options_.automatic)) {
      return Refused(
          {.what = *fault == PartFault::Renamed ? Fault::RenamedPart : Fault::AboutGivenPath,
           .phrase = PartFaultText(*fault),
           .path = *first});
    }
    first_ = *first;
    header_ = *header;
    return options_.judgeSetBeforeOutput ? SetThenOutput() : OutputThenSet();
  }

 private:
  static Outcome Cancelled() { return Ended(Outcome::Cancelled); }
  static Outcome Refused(Fault fault) { return Ended(Outcome::Refused, std::move(fault)); }
  static Outcome PartRefused(const char* phrase, std::string path = {}) {
    return Refused({.what = Fault::AboutPart, .phrase = phrase, .path = std::move(path)});
  }

  int Count() const { return *PartCountOf(header_); }
  std::span<const std::string> Parts() const { return paths_; }

  // The other parts, in number order; a refusal or a cancel when they cannot be had.
  std::optional<Outcome> Gather() {
    if (options_.automatic) {
      SiblingParts found = FindSiblingParts(first_, Count());
      if (!found.missing.empty()) return PartRefused(NoPartsText, std::move(found.missing));
      paths_ = std::move(found.paths);
      return std::nullopt;
    }
    std::optional<std::vector<std::string>> chosen = questions_.PartsByHand(first_, header_);
    if (!chosen) return Cancelled();
    paths_ = std::move(*chosen);
    return std::nullopt;
  }

  std::optional<std::string> AskOutput() {
    std::optional<std::string> output = questions_.Output(first_, header_);
    if (output) output_ = *output;
    return output;
  }

  std::optional<Outcome> NameTaken(bool folderToo) const {
    const std::string& output = output_;
    if (!FileExists(output) && !(folderToo && FolderExists(output))) return std::nullopt;
    return Refused({.what = Fault::NameTaken, .path = output});
  }

  // A set judged at fault; `foreignToo` refuses a part of another set here
  // rather than leaving it to the copy, which meets it and keeps or deletes the
  // output as it does for any foreign part. The parts stay open for the copy.
  std::optional<Outcome> Judged(bool foreignToo) {
    JudgedSet set = JudgeSet(Parts(), header_);
    parts_ = std::move(set.parts);
    const std::optional<SetProblem>& problem = set.problem;
    if (!problem) return std::nullopt;
    if (!foreignToo &&
        (problem->fault == PartFault::Foreign || problem->fault == PartFault::NoHeader)) {
      return std::nullopt;
    }
    return PartRefused(PartFaultText(problem->fault), problem->path);
  }

  // The joined file, the parts' data, larger than its folder's file system holds
  // or has room for.
  std::optional<Outcome> Unfitting() const {
    const std::optional<WriteTarget> target = TargetOf(output_);
    if (!target) return std::nullopt;
    std::int64_t size = 0;
    for (const std::string& part : Parts()) {
      size += std::max<std::int64_t>(LookAt(part).size - PartHeaderSize, 0);
    }
    if (auto refusal = CheckFileSize(*target, output_, size)) return Refused(std::move(*refusal));
    if (auto refusal = CheckRoom(*target, size)) return Refused(std::move(*refusal));
    return std::nullopt;
  }

  Outcome SetThenOutput() {
    if (auto end = Gather()) return *end;
    if (!AskOutput()) return Cancelled();
    if (auto end = Judged(true)) return *end;
    if (auto end = NameTaken(true)) return *end;
    if (auto end = Unfitting()) return *end;
    return Copy();
  }

  Outcome OutputThenSet() {
    if (!AskOutput()) return Cancelled();
    if (auto end = NameTaken(false)) return *end;
    if (auto end = Gather()) return *end;
    if (!options_.automatic) {
      for (const std::string& part : Parts()) {
        if (!FileExists(part)) return PartRefused(NoPartsText, part);
      }
      // The user had time to make a file of that name while gathering.
      if (auto end = NameTaken(false)) return *end;
    }
    if (auto end = Judged(false)) return *end;
    if (auto end = Unfitting()) return *end;
    return Copy();
  }

  // What the set's checksum file beside the first part records of these parts;
  // nothing where there is none or it names none of them. One that cannot be
  // read throws.
  std::optional<JoinProof> Proof() const {
    const std::string base = OfferedJoinName(first_);
    const std::string path = JoinPath(FolderPartOf(first_), base + std::string(ChecksumFileEnding));
    if (!FileExists(path)) return std::nullopt;
    const ChecksumList sums = ReadChecksumFile(path);
    JoinProof proof;
    bool named = false;
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      if (const ChecksumLine* line = FindChecksum(sums, FileNameOf(parts_[k].path))) {
        proof.parts[k] = line->digest;
        named = true;
      }
    }
    if (const ChecksumLine* line = FindChecksum(sums, FileNameOf(JoinedFilePath(base, header_)))) {
      proof.whole = line->digest;
      named = true;
    }
    if (!named) return std::nullopt;
    return proof;
  }

  Outcome Copy() {
    std::optional<JoinProof> proof;
    try {
      proof = Proof();
    } catch (const ChecksumFileError& error) {
      return Refused(FileFailed(error.Fault()));
    }
    CopyBuffer buffer;
    switch (JoinParts(parts_, TagOf(header_), output_, questions_.Copying(parts_), buffer,
                      proof ? &*proof : nullptr)) {
      case JoinOutcome::Joined:
        return Ended(Outcome::Done);
      case JoinOutcome::Stopped:
        return Ended(Outcome::Stopped);
      case JoinOutcome::Differs:
        return Differs(*proof);
      case JoinOutcome::ForeignPart:
      case JoinOutcome::ForeignFirstPart:
        break;
    }
    return PartRefused(NoPartsText);
  }

  static Outcome Differs(const JoinProof& proof) {
    return Ended(Outcome::Damaged,
                 Fault{.what = Fault::Differs,
                       .phrase = proof.differing.empty() ? JoinedDiffersText : PartDiffersText,
                       .path = proof.differing,
                       .file = proof.removed});
  }

  JoinQuestions& questions_;
  const JoinOptions& options_;
  std::string first_;
  PartHeader header_{};
  std::string output_;
  // The parts' paths, then the parts looked at and held open for the copy.
  std::vector<std::string> paths_;
  std::vector<PartLook> parts_;
};

}  // namespace

Outcome RunJoin(JoinQuestions& questions, const JoinOptions& options) {
  return OutcomeOf([&] { return Join(questions, options).Run(); });
}

}  // namespace kolvex
