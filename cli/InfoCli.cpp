/*
 * Prints the header of one part, then judges the set around it. That header is the reference: it
 * gives the number of parts, and each sibling found by name is judged against it and against the
 * parts found before. Sizes are compared only once every part is present and without fault. A set
 * whose sizes cannot settle the matter still ends with kDone.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/FaultSentences.h"
#include "cli/Output.h"
#include "cli/ShownText.h"
#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"
#include "splitset/PartChecks.h"

namespace kolvex::cli {

namespace {

std::string Hex(const SetTag& tag) {
  std::string text;
  // Room for a space, two hex digits and the closing zero; the bytes 0A and FF come out as "0A
  // FF".
  char byte[4];
  for (std::uint8_t b : tag) {
    std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ", b);
    text += byte;
  }
  return text;
}

std::string Digit(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte))
                                     : "0x" + std::to_string(byte);
}

// How `info` names a part's fault in its list of the set.
const char* StateText(std::optional<PartFault> fault) {
  if (!fault) return "есть";
  switch (*fault) {
    case PartFault::NoHeader:
      return "короче заголовка";
    case PartFault::Foreign:
      return "другой набор";
    case PartFault::SameFile:
      return "тот же файл, что и часть выше";
    case PartFault::CountDiffers:
      return "другое число частей";
    case PartFault::ExtensionDiffers:
      return "другое расширение";
    case PartFault::OutOfPlace:
      return "другой номер";
    case PartFault::BadExtension:
      return "неверное расширение";
    default:
      // Faults that have no short name above fall back on the shared text.
      return PartFaultText(*fault);
  }
}

int Info(const Arguments& args) {
  if (args.names.size() != 1) throw UsageError("Нужно одно имя: ЧАСТЬ");
  const std::string& path = args.names[0];
  if (!FileExists(path)) throw Refusal(NoSuchFileText(PrintablePath(path)));
  std::optional<PartHeader> header = ReadPartHeader(path);
  // From here on the header can be dereferenced, as a file too short to hold one has ended the
  // command.
  if (!header) throw Refusal("Файл короче заголовка части (14 байт): " + PrintablePath(path));

  Print(Stream::Output, "Часть:          %s\n", PrintablePath(path).c_str());
  Print(Stream::Output, "Метка набора:   %s\n", Hex(TagOf(*header)).c_str());
  Print(Stream::Output, "Расширение:     %s\n", PrintableExtensionOf(*header).c_str());
  Print(Stream::Output, "Число частей:   %s\n", Digit((*header)[CountDigitOffset]).c_str());
  Print(Stream::Output, "Номер части:    %s\n", Digit((*header)[NumberDigitOffset]).c_str());

  // The same judgement as the automatic join's, before it would write anything.
  if (std::optional<PartFault> fault = CheckFirstPart(path, *header, true)) {
    Print(Stream::Output, "%s\n", PartFaultText(*fault));
    if (*fault == PartFault::Renamed) Print(Stream::Output, "%s\n", RenamedPartCliHint);
    // A chosen part that fails cannot serve as the reference, so its siblings are not listed.
    return kRefused;
  }
  // The count is dereferenced without a test of its own, so this line must stay below the check of
  // the first part.
  const int count = *PartCountOf(*header);
  std::vector<PartLook> parts;
  bool complete = true;
  for (int k = 1; k <= count; ++k) {
    std::string sibling = SiblingPartPath(path, k);
    if (!FileExists(sibling)) {
      Print(Stream::Output, "  %d: %s — нет\n", k, PrintablePath(sibling).c_str());
      // The loop goes on after a gap, so one run names all the missing parts; a missing one gets
      // no entry in parts.
      complete = false;
      continue;
    }
    PartLook part = LookAtPart(sibling);
    // At this point parts holds only the siblings found earlier, so when two are the same file the
    // later one gets the fault.
    std::optional<PartFault> fault = JudgePart(part, *header, parts, k).fault;
    complete = complete && !fault;
    std::string line = Format("  %d: %s — %s", k, PrintablePath(sibling).c_str(), StateText(fault));
    if (part.header) line += Format(", данных %lld байт", static_cast<long long>(part.dataSize));
    Write(Stream::Output, line + '\n');
    // A faulty part is kept too, for later ones to be compared with. The move comes last because
    // the line above still reads the part.
    parts.push_back(std::move(part));
  }
  if (!complete) {
    Print(Stream::Output, "Набор неполон\n");
    return kRefused;
  }
  // Reached only with one entry for each number from 1 to count, in that order.
  switch (JudgeSizes(parts)) {
    case SizesVerdict::Fit:
      Print(Stream::Output, "Набор полон\n");
      return kDone;
    case SizesVerdict::Unfit:
      Print(Stream::Output, "%s\n", IncompleteSetText);
      return kRefused;
    case SizesVerdict::Unknowable:
      break;
  }
  Write(Stream::Output,
        "Все части на месте; полон ли набор из двух частей, по размерам не узнать\n");
  // Each part has passed its own check, so the doubt is told in the text and not in the exit code.
  return kDone;
}

}  // namespace

// A namespace-scope const is private to its source file unless declared extern first, so the
// include of Commands.h is what lets other files link to this.
const Command kInfoCommand = {
    "info",
    {},
    "kolvex-cli info ЧАСТЬ\n"
    "  Показывает заголовок части, другие части набора и полон ли набор; ничего не пишет.\n",
    Info,
};

}  // namespace kolvex::cli
