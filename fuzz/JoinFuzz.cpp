// The part header reader and both join modes of the command line, over part
// files made from the input.
//
// A join that succeeds must be one the rules allow: a count of 2 to 7, every
// part's count digit and extension field the first part's, its number digit
// its place, no file taken twice, a set of 3 to 7 parts sized as a finished
// split, an extension that cannot lead out of the folder; and the joined file
// must be those parts' data, byte for byte. A
// refused join leaves nothing behind. A set exactly as a split writes it must
// join. Nothing outside the output folder changes, the parts least of all.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "core/Cp1251.h"
#include "fuzz/PartSetInput.h"
#include "fuzz/Sandbox.h"
#include "fuzz/Utf8.h"
#include "splitset/JoinEngine.h"
#include "testkit/FileTree.h"

namespace {

using kolvex::fuzz::Broken;
using kolvex::fuzz::PartSetInput;

constexpr std::size_t kHeaderSize = 14;

struct PartFile {
  std::string name;
  std::string bytes;

  bool HasHeader() const { return bytes.size() >= kHeaderSize; }
  std::string Tag() const { return bytes.substr(0, 5); }
  std::string ExtensionField() const { return bytes.substr(5, 7); }
  char Count() const { return bytes[12]; }
  char Number() const { return bytes[13]; }
  std::string Data() const { return bytes.substr(kHeaderSize); }
};

// The extension field's bytes up to its first zero, or nothing when the field
// could put the joined file elsewhere or hide part of its name: a separator, a
// drive colon, a control character, a zero byte inside, "." or "..".
std::optional<std::string> SafeExtension(const PartFile& part) {
  const std::string field = part.ExtensionField();
  const std::string text = field.substr(0, field.find('\0'));
  if (field.find_first_not_of('\0', text.size()) != std::string::npos) return std::nullopt;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
  }
  if (text == "." || text == "..") return std::nullopt;
  return text;
}

// Parts 1 to N of a finished equal split carry the same size but the last,
// which carries that much plus less than N.
bool SizedAsSplit(const std::vector<const PartFile*>& parts) {
  const std::size_t n = parts.size();
  if (n < 3) return true;
  const std::size_t size = parts[0]->bytes.size();
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (parts[k]->bytes.size() != size) return false;
  }
  const std::size_t last = parts[n - 1]->bytes.size();
  return last >= size && last < size + n;
}

// The set tag a split of `source` samples.
std::string TagOfSource(const std::string& source) {
  static constexpr std::array<std::array<std::size_t, 5>, 3> kOffsets = {
      {{47, 59, 75, 86, 98}, {524, 643, 741, 813, 977}, {513, 1034, 3005, 5205, 9590}}};
  if (source.size() <= 100) return std::string(5, '\0');
  const auto& offsets = kOffsets[source.size() <= 1000 ? 0 : source.size() <= 10000 ? 1 : 2];
  std::string tag;
  for (std::size_t offset : offsets) tag += source[offset];
  return tag;
}

// The parts a join of these may take, in number order; nothing when the rules
// refuse them. `named` are the files the join takes, the first one leading.
struct Judgement {
  std::vector<const PartFile*> inOrder;
  std::string why;  // set when refused
};

// `byPlace`: the parts are given in number order, as the automatic mode finds them.
Judgement Judge(const std::vector<const PartFile*>& named, std::size_t expectedCount,
                bool byPlace) {
  Judgement judgement;
  auto refuse = [&](const char* why) {
    judgement.inOrder.clear();
    judgement.why = why;
    return judgement;
  };
  const PartFile& first = *named.front();
  if (!first.HasHeader()) return refuse("the first part is shorter than a header");
  const char count = first.Count();
  if (count < '2' || count > '7') return refuse("the count digit is not 2 to 7");
  const auto n = static_cast<std::size_t>(count - '0');
  if (expectedCount != 0 && expectedCount != n) return refuse("not as many parts as the count");
  judgement.inOrder.assign(n, nullptr);
  for (const PartFile* const& part : named) {
    if (!part->HasHeader()) return refuse("a part is shorter than a header");
    if (part->Tag() != first.Tag()) return refuse("a part carries another set tag");
    if (part->Count() != count) return refuse("a part's count digit is not the first part's");
    if (part->ExtensionField() != first.ExtensionField()) {
      return refuse("a part's extension field is not the first part's");
    }
    if (part->Number() < '1' || part->Number() > count) {
      return refuse("a number digit out of range");
    }
    const auto place = static_cast<std::size_t>(&part - named.data());
    if (byPlace && part->Number() != static_cast<char>('1' + place)) {
      return refuse("a part's number digit is not its place");
    }
    const PartFile*& slot = judgement.inOrder[static_cast<std::size_t>(part->Number() - '1')];
    if (slot != nullptr) return refuse("two parts carry one number, or one file is taken twice");
    slot = part;
    if (!SafeExtension(*part)) return refuse("an extension field that names another place");
  }
  if (std::count(judgement.inOrder.begin(), judgement.inOrder.end(), nullptr) != 0) {
    return refuse("a part is missing");
  }
  if (!SizedAsSplit(judgement.inOrder)) {
    return refuse("the sizes are not those of a finished split");
  }
  return judgement;
}

// Whether a split writes these parts just so: all of them share their first
// 13 header bytes, none is empty, their data sample to their tag. An extension
// holding 0x98, the one byte that stands for a C1 control character, may be
// refused as well.
bool AsSplitWritesThem(const std::vector<const PartFile*>& inOrder) {
  if (inOrder.size() < 2) return false;
  std::string source;
  for (const PartFile* part : inOrder) {
    if (part->bytes.compare(0, 13, inOrder.front()->bytes, 0, 13) != 0) return false;
    if (part->bytes.size() == kHeaderSize) return false;
    if (!kolvex::fuzz::IsStrictUtf8(part->name)) return false;
    if (part->ExtensionField().find('\x98') != std::string::npos) return false;
    source += part->Data();
  }
  return source.size() >= 100 && TagOfSource(source) == inOrder.front()->Tag();
}

// The automatic mode's parts: those named like `chosen`, the sixth character
// from the end replaced by each part's digit.
std::optional<std::vector<const PartFile*>> Siblings(const std::vector<PartFile>& files,
                                                     const PartFile& chosen, char count) {
  const std::size_t at = kolvex::fuzz::StartOfCharFromEnd(chosen.name, 6);
  if (at == std::string::npos || chosen.name[at] != chosen.Number()) return std::nullopt;
  std::vector<const PartFile*> siblings;
  for (char digit = '1'; digit <= count; ++digit) {
    std::string name = chosen.name;
    name[at] = digit;
    auto found =
        std::find_if(files.begin(), files.end(), [&](const PartFile& f) { return f.name == name; });
    if (found == files.end()) return std::nullopt;
    siblings.push_back(&*found);
  }
  return siblings;
}

std::string DataOf(const std::vector<const PartFile*>& inOrder) {
  std::string data;
  for (const PartFile* part : inOrder) data += part->Data();
  return data;
}

// Whether `output` is the data of one part for each number, in number order,
// each part with the expected tag and count: whatever files the join took,
// that is the only output a right join can make.
bool MadeOfParts(const std::vector<PartFile>& files, std::string_view output, const PartFile& lead,
                 char number) {
  if (number > lead.Count()) return output.empty();
  for (const PartFile& part : files) {
    if (!part.HasHeader() || part.Tag() != lead.Tag() || part.Count() != lead.Count() ||
        part.Number() != number) {
      continue;
    }
    const std::string data = part.Data();
    if (output.substr(0, data.size()) == data &&
        MadeOfParts(files, output.substr(data.size()), lead, static_cast<char>(number + 1))) {
      return true;
    }
  }
  return false;
}

// The folder the fuzzer started in: it reads its inputs by relative paths, so
// a target that enters another folder comes back at once.
const std::string& Home() {
  static const std::string home = std::filesystem::current_path();
  return home;
}

// `info` on the chosen part writes nothing and shows the stored extension
// without control characters, which could rewrite a terminal's title.
void CheckInfo(const kolvex::fuzz::Sandbox& sandbox, const std::string& part,
               const std::string& folder) {
  kolvex::cli::Arguments args;
  args.names = {part};
  const Tree before = TreeOf(sandbox.Root());
  std::filesystem::current_path(folder);
  const std::string printed = kolvex::fuzz::PrintedBy([&] {
    try {
      kolvex::cli::kInfoCommand.run(args);
    } catch (const kolvex::cli::Refusal&) {
    } catch (const kolvex::FileError&) {
    }
  });
  std::filesystem::current_path(Home());
  if (TreeOf(sandbox.Root()) != before) Broken("info changed a file");
  // The lines are the part's path, the set tag in hex, then the extension up to
  // the count's line; the path may hold anything, so it is skipped by its length.
  const std::string head = "Часть:          " + part + "\n";
  const std::string label = "\nРасширение:";
  if (printed.compare(0, head.size(), head) != 0) return;
  const std::size_t line = printed.find('\n', head.size());
  if (line == std::string::npos || printed.compare(line, label.size(), label) != 0) return;
  const std::size_t end = printed.find("\nЧисло частей:", line + label.size());
  if (end == std::string::npos) return;
  const std::string extension = printed.substr(line + 1, end - line - 1);
  if (std::any_of(extension.begin(), extension.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
    Broken("info prints a control character of the stored extension",
           kolvex::fuzz::Shown(extension));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kolvex::fuzz::Sandbox sandbox;
  Home();
  const PartSetInput input = kolvex::fuzz::DecodePartSetInput({data, size});
  if (input.parts.empty()) return 0;
  sandbox.ClearWork();
  const std::string folder = sandbox.Work() + "/parts";
  std::filesystem::create_directory(folder);
  // Parts named relative to the current folder, as a user in their folder
  // types them, put the joined file beside them; else it goes to a folder of its own.
  const std::string out = input.relative ? folder : sandbox.Work() + "/out";
  const std::string outRelative = input.relative ? "work/parts" : "work/out";
  const std::string prefix = input.relative ? "" : folder + "/";
  std::filesystem::create_directory(out);

  std::vector<PartFile> files;
  for (const PartSetInput::Part& part : input.parts) {
    files.push_back({part.name, part.bytes});
    WriteFile(folder + "/" + part.name, part.bytes);
    const std::optional<kolvex::PartHeader> header =
        kolvex::ReadPartHeader(folder + "/" + part.name);
    if (header.has_value() != files.back().HasHeader() ||
        (header &&
         std::string(header->begin(), header->end()) != part.bytes.substr(0, kHeaderSize))) {
      Broken("the header reader does not give a part's first 14 bytes",
             kolvex::fuzz::Shown(part.name));
    }
  }

  kolvex::cli::Arguments args;
  args.quiet = true;
  args.manual = input.manual;
  std::vector<const PartFile*> named;
  const std::size_t chosen = input.chosen % files.size();
  if (input.manual) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      named.push_back(&files[(chosen + i) % files.size()]);
    }
    if (input.repeatFirst) named.push_back(named.front());
    for (const PartFile* part : named) args.names.push_back(prefix + part->name);
    if (input.namedOutput) args.output = "joined.bin";
  } else {
    named.push_back(&files[chosen]);
    args.names.push_back(prefix + files[chosen].name);
    if (input.namedOutput) args.names.push_back("joined.bin");
  }

  if (!input.manual) CheckInfo(sandbox, args.names.front(), out);

  const Tree before = TreeOf(sandbox.Root(), outRelative);
  bool joined = false;
  std::string refusal;
  // The joined file goes to the current folder when the user names none.
  std::filesystem::current_path(out);
  try {
    // A refusal's text goes to standard error, where the fuzzer's log keeps it.
    const int code = kolvex::cli::kJoinCommand.run(args);
    if (code == kolvex::cli::kRefused) {
      refusal = "refused, as said on standard error";
    } else if (code != kolvex::cli::kDone) {
      Broken("a join nobody stopped ends with code", std::to_string(code));
    } else {
      joined = true;
    }
  } catch (const kolvex::cli::Refusal& e) {
    refusal = e.what();
  } catch (const kolvex::cli::UsageError& e) {
    refusal = e.what();
  } catch (const kolvex::FileError& e) {
    refusal = e.what();
  }
  std::filesystem::current_path(Home());
  if (TreeOf(sandbox.Root(), outRelative) != before) {
    Broken("the join changed something outside its output folder");
  }
  Tree output = TreeOf(out);
  // Beside the parts, the parts must be as they were and the rest is output.
  for (const PartFile& part : input.relative ? files : std::vector<PartFile>()) {
    auto found = output.find(part.name);
    if (found == output.end() || found->second != "=" + part.bytes) {
      Broken("the join changed a part", kolvex::fuzz::Shown(part.name));
    }
    output.erase(found);
  }

  // What the rules say of this set.
  Judgement judgement;
  if (input.manual) {
    judgement = Judge(named, named.size(), false);
  } else {
    const PartFile& first = *named.front();
    if (!first.HasHeader() || first.Count() < '2' || first.Count() > '7' || first.Number() < '1' ||
        first.Number() > first.Count()) {
      judgement.why = "the chosen part's header names no place in a set";
    } else if (kolvex::fuzz::IsStrictUtf8(first.name)) {
      std::optional<std::vector<const PartFile*>> siblings = Siblings(files, first, first.Count());
      if (!siblings) {
        judgement.why = "the chosen name does not carry its part digit where the siblings' go";
      } else {
        judgement = Judge(*siblings, siblings->size(), true);
      }
    }
    // Where the characters of a name that is not UTF-8 begin is a matter of
    // reading; the bytes of the output must still be parts' data in order.
  }

  if (!joined) {
    if (!output.empty()) Broken("a refused join left files behind", refusal);
    const bool mustJoin =
        judgement.why.empty() && !judgement.inOrder.empty() && AsSplitWritesThem(judgement.inOrder);
    if (mustJoin) {
      // The output's name, unless the user names it: the first part's name less
      // its last six characters, a dot and the extension, in the current folder.
      std::string name = "joined.bin";
      if (!input.namedOutput) {
        const std::string& first = named.front()->name;
        const std::size_t cut = kolvex::fuzz::StartOfCharFromEnd(first, 6);
        name = (cut == std::string::npos ? "" : first.substr(0, cut)) + "." +
               kolvex::FromCp1251(*SafeExtension(*named.front()));
      }
      const bool free = std::none_of(files.begin(), files.end(),
                                     [&](const PartFile& f) { return f.name == name; });
      if (name != "." && name != ".." && name.size() <= 200 && (free || !input.relative)) {
        Broken("a set exactly as a split writes it was refused", refusal);
      }
    }
    return 0;
  }

  if (output.size() != 1 || output.begin()->second.front() != '=') {
    Broken("a join that succeeded did not leave one file in the output folder");
  }
  const std::string& name = output.begin()->first;
  const std::string joinedBytes = output.begin()->second.substr(1);
  if (!judgement.why.empty()) Broken("a join succeeded though", judgement.why);
  const std::optional<std::string> extension = SafeExtension(*named.front());
  if (!extension) Broken("a join succeeded with an extension field that names another place");
  // The extension is the one a part of the set carries, whichever part the join reads it from.
  std::vector<const PartFile*> carriers = judgement.inOrder;
  carriers.push_back(named.front());
  const bool nameRight =
      input.namedOutput ? name == "joined.bin"
                        : std::any_of(carriers.begin(), carriers.end(), [&](const PartFile* p) {
                            const std::optional<std::string> carried = SafeExtension(*p);
                            return carried && name.ends_with("." + kolvex::FromCp1251(*carried));
                          });
  if (!nameRight)
    Broken("the joined file's name is not the one asked for", kolvex::fuzz::Shown(name));
  if (!judgement.inOrder.empty() ? joinedBytes != DataOf(judgement.inOrder)
                                 : !MadeOfParts(files, joinedBytes, *named.front(), '1')) {
    Broken("the joined file is not its parts' data in number order");
  }
  return 0;
}
