// The part header's readers and the join's judgement of a set, on parts held
// in memory: what the join sees of a part before it writes anything is its
// header, the size of its data and which file it is, and that is all an input
// gives. Nothing is written, so inputs go by tens of thousands a second.
//
// The rules, written here apart from the judge: the part the join starts from
// names a count of 2 to 7, its own number within it, and an extension that
// names no other place; each part of the set carries the first part's tag,
// count and extension field, its place as its number, and is no file taken
// before; a set of 3 to 7 parts has all but the last of one size and the last
// larger by less than the count, at least 100 bytes in all. The judge must
// accept exactly the sets these rules accept, and refuse each other one at the
// first part at fault, for a fault it has; a part of another set is called so,
// whatever else differs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/PartLooksInput.h"
#include "fuzz/Sandbox.h"
#include "fuzz/Utf8.h"
#include "splitset/JoinEngine.h"
#include "splitset/PartChecks.h"

namespace {

using kolvex::PartFault;
using kolvex::PartHeader;
using kolvex::fuzz::Broken;
using kolvex::fuzz::PartLooksInput;
using kolvex::fuzz::Shown;

constexpr std::size_t kHeaderSize = 14;

std::string_view Tag(std::string_view header) {
  return header.substr(0, 5);
}
std::string_view Field(std::string_view header) {
  return header.substr(5, 7);
}
char Count(std::string_view header) {
  return header[12];
}
char Number(std::string_view header) {
  return header[13];
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

// Whether the extension field can be what a split writes and names no other
// place: its bytes, then zeros alone; no separator, drive colon or control
// character; not "." or "..".
bool IsSound(std::string_view field) {
  const std::string_view text = field.substr(0, field.find('\0'));
  if (field.find_first_not_of('\0', text.size()) != std::string_view::npos) return false;
  if (text == "." || text == "..") return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || IsControl(static_cast<unsigned char>(c));
  });
}

bool HasControlCharacter(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(text, at);
    if (!step.valid || step.codePoint < 0x20 || (step.codePoint >= 0x7F && step.codePoint < 0xA0)) {
      return true;
    }
    at += step.length;
  }
  return false;
}

// One header read by the program's readers, against the bytes.
void CheckReaders(const std::string& bytes) {
  PartHeader header{};
  std::copy(bytes.begin(), bytes.end(), header.begin());
  const std::optional<int> count = kolvex::PartCountOf(header);
  const bool countRight = Count(bytes) >= '2' && Count(bytes) <= '7';
  if (count.has_value() != countRight || (count && *count != Count(bytes) - '0')) {
    Broken("the count digit is read otherwise than it stands", Shown(bytes.substr(12, 1)));
  }
  if (count) {
    const std::optional<int> number = kolvex::PartNumberOf(header, *count);
    const bool numberRight = Number(bytes) >= '1' && Number(bytes) <= Count(bytes);
    if (number.has_value() != numberRight || (number && *number != Number(bytes) - '0')) {
      Broken("the number digit is read otherwise than it stands", Shown(bytes.substr(13, 1)));
    }
    if (number && kolvex::BuildPartHeader(kolvex::TagOf(header), kolvex::ExtensionFieldOf(header),
                                          *count, *number) != header) {
      Broken("a header built from what was read of it is another header", Shown(bytes));
    }
  }
  const bool sound = kolvex::IsSoundExtensionField(kolvex::ExtensionFieldOf(header));
  if (sound != IsSound(Field(bytes))) {
    Broken(sound ? "an extension field that names another place is judged sound"
                 : "an extension field a split writes is judged damage",
           Shown(Field(bytes)));
  }
  const std::string printable = kolvex::PrintableExtensionOf(header);
  if (HasControlCharacter(printable)) {
    Broken("the printable extension holds a control character", Shown(printable));
  }
  if (sound) {
    // The joined file is named after the extension: it must stay beside the name chosen.
    const std::string joined = kolvex::JoinedFilePath("x", header);
    if (joined != "x." + kolvex::ExtensionOf(header) ||
        joined.find_first_of("/\\:") != std::string::npos || HasControlCharacter(joined)) {
      Broken("a sound extension names the joined file elsewhere", Shown(joined));
    }
  }
}

std::set<PartFault> FirstPartFaults(const std::string& name, std::string_view header,
                                    bool automatic, bool& nameUnsure) {
  std::set<PartFault> faults;
  const bool countRight = Count(header) >= '2' && Count(header) <= '7';
  if (!countRight) faults.insert(PartFault::BadCount);
  if (!IsSound(Field(header))) faults.insert(PartFault::BadExtension);
  if (countRight && (Number(header) < '1' || Number(header) > Count(header))) {
    faults.insert(PartFault::BadNumber);
  }
  nameUnsure = false;
  if (automatic) {
    // Where the characters of a name that is no UTF-8 begin is a matter of reading.
    nameUnsure = !kolvex::fuzz::IsStrictUtf8(name);
    const std::size_t digit = kolvex::fuzz::StartOfCharFromEnd(name, 6);
    if (!nameUnsure && (digit == std::string::npos || name[digit] != Number(header))) {
      faults.insert(PartFault::Renamed);
    }
  }
  return faults;
}

const char* NameOf(PartFault fault) {
  switch (fault) {
    case PartFault::NoHeader:
      return "no header";
    case PartFault::Foreign:
      return "foreign";
    case PartFault::BadCount:
      return "bad count";
    case PartFault::BadNumber:
      return "bad number";
    case PartFault::BadExtension:
      return "bad extension";
    case PartFault::Renamed:
      return "renamed";
    case PartFault::SameFile:
      return "same file";
    case PartFault::Taken:
      return "taken";
    case PartFault::CountDiffers:
      return "count differs";
    case PartFault::ExtensionDiffers:
      return "extension differs";
    case PartFault::OutOfPlace:
      return "out of place";
    case PartFault::Incomplete:
      return "incomplete";
  }
  return "?";
}

std::string Named(const std::set<PartFault>& faults) {
  std::string text;
  for (PartFault fault : faults) text += std::string(text.empty() ? "" : ", ") + NameOf(fault);
  return text.empty() ? "none" : text;
}

std::string Named(std::optional<PartFault> fault) {
  return fault ? NameOf(*fault) : "none";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PartLooksInput input = kolvex::fuzz::DecodePartLooksInput({data, size});
  if (input.parts.empty()) return 0;
  for (const PartLooksInput::Part& part : input.parts) {
    if (part.header.size() == kHeaderSize) CheckReaders(part.header);
  }
  // The join refuses a chosen file without a header before it judges anything.
  const PartLooksInput::Part& chosen = input.parts[input.chosen % input.parts.size()];
  if (chosen.header.size() < kHeaderSize) return 0;
  PartHeader first{};
  std::copy(chosen.header.begin(), chosen.header.end(), first.begin());

  bool nameUnsure = false;
  const std::set<PartFault> firstFaults =
      FirstPartFaults(input.chosenName, chosen.header, input.automatic, nameUnsure);
  const std::optional<PartFault> firstFault =
      kolvex::CheckFirstPart("parts/" + input.chosenName, first, input.automatic);
  std::set<PartFault> allowed = firstFaults;
  if (nameUnsure) allowed.insert(PartFault::Renamed);
  if (firstFault ? !allowed.count(*firstFault) : !firstFaults.empty()) {
    Broken("the part the join starts from is judged otherwise than the rules say",
           "judged: " + Named(firstFault) + "; rules: " + Named(firstFaults));
  }
  if (firstFault) return 0;

  // Place k of the set is given part k - 1, going round when there are fewer.
  const int count = Count(chosen.header) - '0';
  std::vector<std::string> paths;
  for (int place = 1; place <= count; ++place) {
    paths.push_back(std::to_string((place - 1) % input.parts.size()));
  }
  const auto look = [&input](const std::string& path) {
    const PartLooksInput::Part& part = input.parts[std::stoul(path)];
    kolvex::PartLook look;
    look.path = path;
    look.identity = {0, part.file};
    if (part.header.size() == kHeaderSize) {
      look.header.emplace();
      std::copy(part.header.begin(), part.header.end(), look.header->begin());
      look.dataSize = part.dataSize;
    }
    return look;
  };
  const kolvex::JudgedSet set = kolvex::JudgeSet(paths, first, look);

  // The parts the judge looked at, in order, as they are.
  for (std::size_t k = 0; k < set.parts.size(); ++k) {
    const PartLooksInput::Part& part = input.parts[k % input.parts.size()];
    const kolvex::PartLook& looked = set.parts[k];
    if (k >= paths.size() || looked.path != paths[k] ||
        looked.header.has_value() != (part.header.size() == kHeaderSize) ||
        (looked.header && looked.dataSize != part.dataSize)) {
      Broken("the judge hands back parts other than those it was given",
             "place " + std::to_string(k + 1));
    }
  }

  std::set<std::uint8_t> files;
  std::set<std::string> pathsSeen;
  for (int place = 1; place <= count; ++place) {
    const PartLooksInput::Part& part = input.parts[(place - 1) % input.parts.size()];
    const std::string& path = paths[place - 1];
    std::set<PartFault> faults;
    if (part.header.size() < kHeaderSize) {
      faults.insert(PartFault::NoHeader);
    } else {
      const std::string_view header = part.header;
      if (Tag(header) != Tag(chosen.header)) faults.insert(PartFault::Foreign);
      // The same file again: under the same name it is one already chosen.
      if (files.count(part.file)) {
        faults.insert(pathsSeen.count(path) ? PartFault::Taken : PartFault::SameFile);
      }
      if (Count(header) != Count(chosen.header)) faults.insert(PartFault::CountDiffers);
      if (Number(header) != '0' + place) faults.insert(PartFault::OutOfPlace);
      if (!IsSound(Field(header))) faults.insert(PartFault::BadExtension);
      if (Field(header) != Field(chosen.header)) faults.insert(PartFault::ExtensionDiffers);
    }
    files.insert(part.file);
    pathsSeen.insert(path);
    if (faults.empty()) continue;
    const std::string where = "part " + std::to_string(place) + " of " + std::to_string(count);
    if (!set.problem) {
      Broken("the judge accepts a set with a part at fault", where + ": " + Named(faults));
    }
    if (set.problem->path != paths[place - 1] ||
        set.parts.size() != static_cast<std::size_t>(place)) {
      Broken("the judge refuses the set at another part than the first at fault", where);
    }
    const PartFault fault = set.problem->fault;
    if (!faults.count(fault) || (faults.count(PartFault::Foreign) && fault != PartFault::Foreign)) {
      Broken("the judge refuses a part for another fault than it has",
             where + ": judged " + Named(fault) + "; rules: " + Named(faults));
    }
    return 0;
  }

  if (set.parts.size() != static_cast<std::size_t>(count)) {
    Broken("the judge did not look at every part of a set without a part at fault");
  }
  // A finished split of 3 to 7 parts: N - 1 of one size, the last larger by less than N.
  bool sized = true;
  if (count >= 3) {
    const std::int64_t equal = set.parts.front().dataSize;
    unsigned __int128 total = 0;
    for (int k = 0; k < count; ++k) {
      const std::int64_t partSize = set.parts[k].dataSize;
      total += static_cast<unsigned __int128>(partSize);
      if (k + 1 < count) sized = sized && partSize == equal;
    }
    const std::int64_t last = set.parts.back().dataSize;
    sized = sized && last >= equal && last - equal < count && total >= 100;
  }
  const bool refusedForSizes =
      set.problem && set.problem->fault == PartFault::Incomplete && set.problem->path.empty();
  if (set.problem && !refusedForSizes) {
    Broken("the judge refuses a set without a part at fault for a part");
  }
  if (sized == refusedForSizes) {
    Broken(sized ? "the judge refuses a set sized as a finished split"
                 : "the judge accepts a set no finished split leaves",
           std::to_string(count) + " parts");
  }
  const kolvex::SizesVerdict verdict = kolvex::JudgeSizes(set.parts);
  if ((verdict == kolvex::SizesVerdict::Unknowable) != (count < 3)) {
    Broken("the judge of sizes knows what it cannot, or not what it can");
  }
  return 0;
}
