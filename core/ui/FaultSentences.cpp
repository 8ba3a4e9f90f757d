/*
 * Turns a fault into the text a window shows. FaultSentence chooses by the kind of fault which
 * pieces to join: its phrase, its path in shown form, or the sentence for a failed file operation
 * from FileFaultSentence. Both hand QuotedPath to the kolvex text functions, which then write
 * paths the window's way.
 */
#include "core/ui/FaultSentences.h"

#include "core/ui/Paths.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

std::string QuotedPath(const std::string& path) {
  return "«" + ShownPath(path).toStdString() + "»";
}

}  // namespace

QString FileFaultSentence(const kolvex::FileFault& fault) {
  return QString::fromStdString(kolvex::FileFaultText(fault, QuotedPath));
}

QString FaultSentence(const kolvex::Fault& fault) {
  using kolvex::Fault;
  const QString phrase = QString::fromUtf8(fault.phrase);
  switch (fault.what) {
    case Fault::None:
      return {};
    case Fault::Phrased:
      // Paths get quotation marks; other texts pass through the lambda unchanged.
      return QString::fromStdString(
          kolvex::PhrasedText(fault, QuotedPath, [](const std::string& text) { return text; }));
    case Fault::FileFailed:
      return FileFaultSentence(fault.file);
    case Fault::NoSuchFile:
      return QString::fromStdString(kolvex::NoSuchFileText({})) + ShownPath(fault.path);
    case Fault::NameTaken:
      return QString::fromUtf8(kolvex::NameTakenText) + ShownPath(fault.path);
    case Fault::AboutGivenPath:
      // The user has just chosen it.
      return phrase;
    case Fault::RenamedPart:
      return phrase + kLineBreak + QString::fromUtf8(RenamedPartWindowHint);
    case Fault::AboutPart:
      // Without a path the line break goes too, so no empty line trails the phrase.
      return fault.path.empty() ? phrase : phrase + kLineBreak + ShownPath(fault.path);
    case Fault::Differs:
      // Three lines with a path, two without.
      return (fault.path.empty() ? phrase : phrase + kLineBreak + ShownPath(fault.path)) +
             kLineBreak + FileFaultSentence(fault.file);
  }
  // Reached only by a value outside the listed kinds.
  return {};
}
