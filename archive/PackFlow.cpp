#include "archive/PackFlow.h"

#include <utility>

#include "core/File.h"

namespace kolvex {

namespace {

Outcome Flow(PackQuestions& questions, const PackOptions& options) {
  const std::vector<std::string> items = questions.Items();
  if (items.empty()) return {Outcome::Refused, NoItemsText};
  const std::optional<std::string> archive = questions.Archive();
  if (!archive) return {Outcome::Cancelled, {}};
  if (archive->empty()) return {Outcome::Refused, NoArchiveNameText};
  // Anything of that name, not only a file: the archive is never made over it.
  if (PathTaken(*archive)) {
    std::string text = ArchiveExistsText;
    if (options.nameTakenArchive) text += "\n" + *archive;
    return {Outcome::Refused, text};
  }
  // The whole tree is listed and every name checked before the archive exists.
  const EntryList list = BuildEntryList(items, ListFolder, options.sizes);
  if (!list.refusal.empty()) return {Outcome::Refused, list.refusal};

  CopyBuffer buffer;
  PackResult result = WriteArchive(list, *archive, questions.Copying(list), buffer, options.looks);
  return {result.stopped ? Outcome::Stopped : Outcome::Done, std::move(result.removed)};
}

}  // namespace

Outcome RunPack(PackQuestions& questions, const PackOptions& options) {
  try {
    return Flow(questions, options);
  } catch (const FileError& error) {
    return {Outcome::Failed, error.what()};
  }
}

}  // namespace kolvex
