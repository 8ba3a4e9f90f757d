#include <algorithm>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"
#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"
#include "splitset/PartChecks.h"

namespace kolvex::cli {

namespace {

// A part named on the command line, with the header that places it in its set.
struct NamedPart {
  std::string path;
  PartHeader header;
};

NamedPart ReadNamedPart(const std::string& path) {
  if (!FileExists(path)) throw Refusal(NoSuchFileText(path));
  std::optional<PartHeader> header = ReadPartHeader(path);
  if (!header) throw Refusal(std::string(NoPartsText) + "\n" + path);
  return {path, *header};
}

// The part the join starts from names the output and gives the count; returns
// the count.
int CheckFirst(const NamedPart& part, bool automatic) {
  if (std::optional<PartFault> fault = CheckFirstPart(part.path, part.header, automatic)) {
    std::string text = std::string(FaultText(*fault)) + "\n" + part.path;
    if (*fault == PartFault::Renamed) text += std::string("\n") + RenamedPartCliHint;
    throw Refusal(text);
  }
  return *PartCountOf(part.header);
}

// Every check that can refuse the set, made before the output exists.
void JudgeOrRefuse(const std::vector<std::string>& parts, const NamedPart& first) {
  if (std::optional<SetProblem> problem = JudgeSet(parts, first.header)) {
    std::string text = FaultText(problem->fault);
    if (!problem->path.empty()) text += "\n" + problem->path;
    throw Refusal(text);
  }
}

// Without a name from the user, the joined file is named as the window offers
// it, in the current folder.
std::string OutputPath(const Arguments& args, const NamedPart& first, std::size_t givenNames) {
  if (args.output) return *args.output;
  if (args.names.size() > givenNames) return args.names.back();
  return JoinedFilePath(OfferedJoinName(first.path), first.header);
}

std::vector<std::string> PartsInOrder(const std::vector<NamedPart>& named, int count) {
  std::vector<std::string> slots(static_cast<std::size_t>(count));
  for (const NamedPart& part : named) {
    if (TagOf(part.header) != TagOf(named.front().header)) {
      throw Refusal(std::string(ForeignPartText) + "\n" + part.path);
    }
    std::optional<int> number = PartNumberOf(part.header, count);
    if (!number) throw Refusal(std::string(BadPartNumberText) + "\n" + part.path);
    std::string& slot = slots[static_cast<std::size_t>(*number - 1)];
    if (!slot.empty()) throw Refusal(std::string(PartChosenText) + "\n" + part.path);
    slot = part.path;
  }
  std::string missing;
  for (int k = 1; k <= count; ++k) {
    if (slots[static_cast<std::size_t>(k - 1)].empty()) missing += " " + std::to_string(k);
  }
  if (!missing.empty()) throw Refusal(std::string(NoPartsText) + "\nНе хватает частей:" + missing);
  return slots;
}

}  // namespace

int Join(const Arguments& args) {
  std::vector<NamedPart> named;
  std::vector<std::string> parts;
  std::string output;
  if (args.manual) {
    if (args.names.empty()) throw UsageError("Нужны имена частей");
    for (const std::string& path : args.names) named.push_back(ReadNamedPart(path));
    parts = PartsInOrder(named, CheckFirst(named.front(), false));
    output = OutputPath(args, named.front(), args.names.size());
  } else {
    if (args.names.empty() || args.names.size() > 2 || args.output) {
      throw UsageError("Нужны ЧАСТЬ и, если нужно, ВЫХОД");
    }
    named.push_back(ReadNamedPart(args.names[0]));
    std::optional<std::vector<std::string>> found =
        FindSiblingParts(named.front().path, CheckFirst(named.front(), true));
    if (!found) throw Refusal(NoPartsText);
    parts = *found;
    output = OutputPath(args, named.front(), 1);
  }
  // Unlike the window, a part of another set is refused here too, so that a
  // script never finds an empty or half-joined file after a refusal.
  JudgeOrRefuse(parts, named.front());
  if (FileExists(output) || FolderExists(output)) {
    throw Refusal(NameTakenText + output);
  }

  std::int64_t total = 0;
  for (const std::string& part : parts) {
    total += std::max<std::int64_t>(File::OpenRead(part).Size() - PartHeaderSize, 0);
  }
  TerminalProgress progress(total, args.quiet);
  CopyBuffer buffer;
  switch (JoinParts(parts, TagOf(named.front().header), output, progress, buffer)) {
    case JoinOutcome::Joined:
      return kDone;
    case JoinOutcome::Stopped:
      return kStopped;
    case JoinOutcome::ForeignPart:
    case JoinOutcome::ForeignFirstPart:
      break;
  }
  throw Refusal(NoPartsText);
}

}  // namespace kolvex::cli
