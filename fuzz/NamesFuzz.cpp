// Name conversion both ways, and the names the pack accepts.
//
// Stored bytes to text and back give the bytes again. Text to stored bytes
// decodes strict UTF-8 only: whatever the decoder makes of bytes that are not
// UTF-8 (overlong forms, surrogates, values past U+10FFFF, stray bytes), it is
// never a real character. And a name the pack accepts comes back from the
// archive exactly as it was on disk; a plain one it must accept.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "archive/ArchiveFormat.h"
#include "archive/PackEngine.h"
#include "core/Cp1251.h"
#include "fuzz/Sandbox.h"
#include "fuzz/Utf8.h"

namespace {

using kolvex::fuzz::Broken;
using kolvex::fuzz::Shown;

// Code point to Windows-1251 byte, read off the decoding direction.
const std::map<char32_t, char>& CodePage() {
  static const std::map<char32_t, char> table = [] {
    std::map<char32_t, char> t;
    for (int b = 0; b < 256; ++b) {
      const std::string text = kolvex::FromCp1251(std::string(1, static_cast<char>(b)));
      const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(text, 0);
      if (!step.valid || step.length != text.size()) {
        Broken("a stored byte decodes to no one character");
      }
      if (!t.emplace(step.codePoint, static_cast<char>(b)).second) {
        Broken("two stored bytes decode to one character");
      }
    }
    return t;
  }();
  return table;
}

std::string WithoutQuestionMarks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
  return text;
}

// Text to stored bytes as strict UTF-8 reads it: every character the code page
// has as its byte, everything else as "?".
std::string StrictEncoding(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(text, at);
    at += step.length;
    auto found = step.valid ? CodePage().find(step.codePoint) : CodePage().end();
    bytes += found != CodePage().end() ? found->second : '?';
  }
  return bytes;
}

// Strict UTF-8 whose every character the code page holds.
bool HeldByCodePage(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(text, at);
    if (!step.valid || !CodePage().count(step.codePoint)) return false;
    at += step.length;
  }
  return true;
}

// A name anybody may give a file: strict UTF-8 of printable characters the
// code page holds, none that Windows keeps out of names.
bool PlainName(std::string_view name) {
  if (!HeldByCodePage(name)) return false;
  for (std::size_t at = 0; at < name.size();) {
    const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(name, at);
    at += step.length;
    const char32_t c = step.codePoint;
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return false;
    if (std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos) return false;
  }
  return name != "." && name != "..";
}

// Packs `item` as the list's one item and checks that every record's name
// comes back as the path it was made from, relative to the item's folder.
void CheckPack(const std::string& item, std::size_t base, const std::string& file, bool plain) {
  const kolvex::EntryList list = kolvex::BuildEntryList({item});
  if (list.refusal.what != kolvex::Fault::None) {
    if (plain) Broken("the pack refused a plain name", Shown(kolvex::PhrasedText(list.refusal)));
    return;
  }
  if (list.entries.empty()) Broken("the pack found nothing to pack", item);
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const std::string back = kolvex::RecordPathOf(kolvex::DecodeName(list.Name(i)));
    const std::string path = list.Path(i);
    if (back != path.substr(base)) {
      Broken("a name the pack accepted would not come back as it was",
             "on disk: " + Shown(path.substr(base)) + "\nfrom the archive: " + Shown(back));
    }
  }
  if (list.Path(list.entries.size() - 1) != file) Broken("the pack left out the file", Shown(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kolvex::fuzz::Sandbox sandbox;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // Stored bytes: every byte is one character, and the text is the bytes again.
  const std::string text = kolvex::FromCp1251(input);
  if (!kolvex::fuzz::IsStrictUtf8(text)) Broken("stored bytes decode to text that is not UTF-8");
  if (kolvex::ToCp1251(text) != input) Broken("stored bytes do not come back from their text");

  // Text: only strict UTF-8 may give characters; the rest gives none of them.
  const std::string encoded = kolvex::ToCp1251(input);
  if (WithoutQuestionMarks(encoded) != WithoutQuestionMarks(StrictEncoding(input))) {
    Broken("text that is not strict UTF-8 was decoded to characters",
           "input: " + Shown(input) + "\nprogram: " + Shown(kolvex::FromCp1251(encoded)) +
               "\nstrict:  " + Shown(kolvex::FromCp1251(StrictEncoding(input))));
  }
  // The exact conversion the pack uses: all of the text or a miss, never a '?'.
  const kolvex::Cp1251Text exact = kolvex::ToCp1251Exact(input);
  if (exact.miss ? HeldByCodePage(input) : kolvex::FromCp1251(exact.bytes) != input) {
    Broken(exact.miss ? "the exact conversion missed text the code page holds"
                      : "the exact conversion gave bytes that do not come back",
           Shown(input));
  }

  // A file of that name, as a dropped item and inside a dropped folder.
  const bool fileName = !input.empty() && input.size() <= 255 && input != "." && input != ".." &&
                        input.find_first_of(std::string("/\0", 2)) == std::string::npos;
  if (!fileName) return 0;
  sandbox.ClearWork();
  const std::string folder = sandbox.Work() + "/папка";
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/" + input;
  WriteFile(file, "x");
  const bool plain = PlainName(input);
  CheckPack(file, folder.size() + 1, file, plain);
  CheckPack(folder, sandbox.Work().size() + 1, file, plain);
  return 0;
}
