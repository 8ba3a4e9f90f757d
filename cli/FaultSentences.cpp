/*
 * Words a fault for the command line, its kind deciding which of its fields are read. Wording kept
 * elsewhere is fetched through functions that are handed QuotedPath or PrintablePath, so the
 * choice of how a path looks stays here. The callers add the closing line break.
 */
#include "cli/FaultSentences.h"

#include "cli/ShownText.h"

namespace kolvex::cli {

namespace {

// `phrase`, then `path` on a line of its own when there is one.
std::string PhraseAbout(const char* phrase, const std::string& path) {
  std::string text = phrase;
  // An empty path leaves the phrase alone, with no line break after it.
  if (!path.empty()) text += "\n" + PrintablePath(path);
  return text;
}

}  // namespace

std::string QuotedPath(const std::string& path) {
  return "«" + PrintablePath(path) + "»";
}

std::string FileFaultSentence(const FileFault& fault) {
  return FileFaultText(fault, QuotedPath);
}

std::string FaultSentence(const Fault& fault) {
  switch (fault.what) {
    case Fault::None:
      return {};
    case Fault::Phrased:
      return PhrasedText(fault, QuotedPath, PrintablePath);
    case Fault::FileFailed:
      return FileFaultSentence(fault.file);
    case Fault::NoSuchFile:
      return NoSuchFileText(PrintablePath(fault.path));
    case Fault::NameTaken:
      return NameTakenText + PrintablePath(fault.path);
    case Fault::AboutGivenPath:
    case Fault::AboutPart:
      return PhraseAbout(fault.phrase, fault.path);
    case Fault::RenamedPart:
      return PhraseAbout(fault.phrase, fault.path) + "\n" + RenamedPartCliHint;
    case Fault::Differs:
      return PhraseAbout(fault.phrase, fault.path) + "\n" + FileFaultSentence(fault.file);
  }
  // The switch has no default label, so a compiler can warn when a new kind is left out.
  return {};
}

}  // namespace kolvex::cli
