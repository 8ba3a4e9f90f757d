// Writes the fuzz targets' first inputs with the program's own writers:
// archives packed from a tree with nested and empty folders, Cyrillic names
// and empty files; part sets of 2 to 7 parts split from sources of every tag
// row, as files and as what the join sees of them; names; command lines.
// Usage: kolvex-fuzz-seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "archive/PackEngine.h"
#include "fuzz/PartLooksInput.h"
#include "fuzz/PartSetInput.h"
#include "fuzz/Sandbox.h"
#include "splitset/SplitEngine.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds one tree under scratch, then packs a selection of it for each row of the table. The seeds
// folder must exist already, as main makes it; the tree's folders are made here.
void WriteArchives(const std::string& scratch, const std::string& seeds) {
  const std::string tree = scratch + "/tree";
  // Parents are made along with each path. No file is put into Документы/Пустая папка or пусто
  // later, so these two stay empty for the packer.
  for (const char* folder :
       {"Документы/Фото/2024", "Документы/Пустая папка", "1/2/3/4/5", "пусто"}) {
    fs::create_directories(tree + "/" + folder);
  }
  WriteFile(tree + "/Документы/отчёт.txt", "Отчёт за год\r\n");
  WriteFile(tree + "/Документы/пустой.txt", "");
  WriteFile(tree + "/Документы/Фото/2024/снимок.jpg", PatternBytes(3000, 1));
  WriteFile(tree + "/1/2/3/4/5/глубоко", "5");
  WriteFile(tree + "/readme.md", "# a b c\n");
  // More than one copy block, so that the restore copies it in pieces.
  WriteFile(tree + "/большой.bin", PatternBytes(kolvex::BlockSize + 1000, 2));

  // Archive name, then the items packed into it, as paths below the tree. The last row has no
  // items, so even an empty list has to pass BuildEntryList without a refusal.
  const std::vector<std::pair<const char*, std::vector<std::string>>> archives = {
      {"tree.aiof", {"Документы", "1", "пусто", "readme.md"}},
      {"empty-folder.aiof", {"пусто"}},
      {"files.aiof", {"Документы/отчёт.txt", "Документы/пустой.txt", "readme.md"}},
      {"big-file.aiof", {"большой.bin", "readme.md"}},
      {"no-records.aiof", {}},
  };
  for (const auto& [name, items] : archives) {
    std::vector<std::string> paths;
    for (const std::string& item : items) paths.push_back(tree + "/" + item);
    const kolvex::EntryList list = kolvex::BuildEntryList(paths);
    // A refusal ends the whole run through main's catch, so a finished run has written every
    // archive in the table.
    if (list.refusal.what != kolvex::Fault::None) {
      throw std::runtime_error(kolvex::PhrasedText(list.refusal));
    }
    kolvex::SilentGauge gauge;
    kolvex::CopyBuffer buffer;
    kolvex::WriteArchive(list, seeds + "/" + name, gauge, buffer);
  }
}

// One source to split: the name and size it is written with, how it is divided, and the base name
// its parts are built from.
struct SplitCase {
  const char* sourceName;
  std::size_t size;
  int parts;  // 2 cuts at `cut`
  // Read only when parts is 2; the other rows carry 0.
  std::int64_t cut;
  const char* base;
};

// What the join sees of the parts: headers, data sizes, each its own file.
void WritePartLooks(const kolvex::fuzz::PartSetInput& set, const std::string& stem) {
  kolvex::fuzz::PartLooksInput looks;
  // An index from 0 into set.parts, so it must be set before this call and lie within the parts.
  looks.chosen = set.chosen;
  looks.chosenName = set.parts[set.chosen].name;
  for (const kolvex::fuzz::PartSetInput::Part& part : set.parts) {
    // The data size is the file's size less the header. The last value is the part's index,
    // because size() is read before the push: 0 for the first part, 1 for the second.
    looks.parts.push_back({part.bytes.substr(0, kolvex::PartHeaderSize),
                           static_cast<std::int64_t>(part.bytes.size()) - kolvex::PartHeaderSize,
                           static_cast<std::uint8_t>(looks.parts.size())});
  }
  WriteFile(stem + "-manual", kolvex::fuzz::EncodePartLooksInput(looks));
  looks.automatic = true;
  WriteFile(stem + "-auto", kolvex::fuzz::EncodePartLooksInput(looks));
}

// Each row goes through the program's own split, and the part files are then read back to make the
// seeds, so headers and data are what WriteParts really wrote.
void WritePartSets(const std::string& scratch, const std::string& seeds,
                   const std::string& looksSeeds) {
  // Of the rows split equally only 5000 by 4 divides evenly, into 1250 each; the others leave a
  // remainder, such as 100 by 7, which is 14 each and 2 over.
  const std::vector<SplitCase> cases = {
      {"фото.jpg", 100, 2, 40, "фото"},  {"report.txt", 1000, 3, 0, "report"},
      {"take", 5000, 4, 0, "take2"},     {"data.tar.gz", 1001, 5, 0, "архив"},
      {"x.bin", 101, 6, 0, "x"},         {"договор.документ", 100, 7, 0, "d"},
      {"film.avi", 12000, 7, 0, "film"}, {"notes.txt", 10001, 2, 9999, "notes"},
  };
  // Runs from 10 to 17 over the eight rows, giving each its own folder and its own pattern seed.
  unsigned seed = 10;
  for (const SplitCase& c : cases) {
    const std::string folder = scratch + "/split" + std::to_string(seed);
    fs::create_directories(folder);
    const std::string source = folder + "/" + c.sourceName;
    WriteFile(source, PatternBytes(c.size, seed));
    const std::string base = folder + "/" + c.base;
    auto prepared = kolvex::PrepareSplit(source, base);
    if (auto* refusal = std::get_if<kolvex::SplitRefusal>(&prepared)) {
      throw std::runtime_error(kolvex::PhrasedText(refusal->fault) + refusal->fault.path);
    }
    // A reference into prepared, which therefore has to live until WriteParts is done.
    const auto& split = std::get<kolvex::SplitSource>(prepared);
    const kolvex::SplitPlan plan = c.parts == 2 ? kolvex::MakeCutPlan(split.size, c.cut)
                                                : kolvex::MakeEqualPlan(split.size, c.parts);
    if (!kolvex::IsExecutablePlan(plan, split.size)) throw std::runtime_error("plan");
    kolvex::SilentGauge gauge;
    kolvex::CopyBuffer buffer;
    kolvex::WriteParts(split, base, plan, gauge, buffer);

    kolvex::fuzz::PartSetInput input;
    // Part numbers start at 1 but places in input.parts at 0, so part k lands at k - 1.
    for (int k = 1; k <= c.parts; ++k) {
      // The name goes into the seed without its folder, so no scratch path gets into the input.
      const std::string name = kolvex::PartFileName(c.base, k);
      input.parts.push_back({name, ReadFile(folder + "/" + name)});
    }
    // The size is needed to tell rows apart: 2 and 7 parts occur twice each, as in 7-parts-100 and
    // 7-parts-12000.
    const std::string named = std::to_string(c.parts) + "-parts-" + std::to_string(c.size);
    const std::string stem = seeds + "/" + named;
    // Picks a part from the middle, counted from 0: of 2 parts the second, of 7 the fourth.
    // WritePartLooks reads it, so it is set first.
    input.chosen = static_cast<std::uint8_t>(c.parts / 2);
    WritePartLooks(input, looksSeeds + "/" + named);
    WriteFile(stem + "-auto", kolvex::fuzz::EncodePartSetInput(input));
    input.relative = true;
    WriteFile(stem + "-auto-beside", kolvex::fuzz::EncodePartSetInput(input));
    // The same input is changed from seed to seed, so relative is taken back before the manual one
    // is written.
    input.relative = false;
    input.manual = true;
    input.namedOutput = true;
    WriteFile(stem + "-manual", kolvex::fuzz::EncodePartSetInput(input));
    ++seed;
  }
}

void WriteNames(const std::string& seeds) {
  // NextUtf8 refuses the last four: C1 is no lead byte, A0 after ED and 90 after F4 are out of
  // range, and E9 has no bytes after it. Two literals are broken off after a \x escape because the
  // f or b that follows would be read as another hex digit.
  const std::vector<std::pair<const char*, std::string>> names = {
      {"cyrillic", "Отчёт за 2024 год.txt"},
      {"ascii", "notes.txt"},
      {"punctuation", "«Ёлка» — №1 € ‰.doc"},
      {"emoji", "file\xF0\x9F\x98\x80.txt"},
      {"overlong-backslash",
       "sub\xC1\x9C"
       "f.txt"},
      {"surrogate",
       "a\xED\xA0\x80"
       "b"},
      {"past-10ffff", "a\xF4\x90\x80\x80"},
      {"latin1-bytes", "caf\xE9"},
  };
  for (const auto& [name, bytes] : names) WriteFile(seeds + "/" + name, bytes);
}

// The s suffix keeps the zero bytes; a string made from a plain literal would end at the first.
// Literals break between \0 and a digit, since \05 would be a single octal escape.
void WriteCommandLines(const std::string& seeds) {
  using namespace std::string_literals;
  // The first byte allows every option; the words follow, split at zero bytes.
  const std::vector<std::pair<const char*, std::string>> lines = {
      {"split",
       "\x3F"
       "src.bin\0base\0--parts\0"
       "5\0--quiet"s},
      {"cut",
       "\x3F"
       "src.bin\0base\0--cut\0"
       "1000"s},
      {"manual",
       "\x3F"
       "--manual\0a1.ptz1\0a2.ptz1\0--output\0out.bin\0-q"s},
      {"dashes",
       "\x3F"
       "--\0--parts\0-\0-h"s},
      {"help",
       "\x01"
       "--help"s},
  };
  for (const auto& [name, bytes] : lines) WriteFile(seeds + "/" + name, bytes);
}

// Checksum files as sha256sum writes them, escaped names and the tagged form
// among them, and one with a line that is none.
void WriteChecksumFiles(const std::string& seeds) {
  const std::string hex = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  // Backslashes are doubled for C++: the escaped name reads a\\b\nc\rd in the file, its line
  // opening with one more backslash.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"split", hex + "  report.pdf\n" + hex + "  report1.ptz1\n" + hex + "  report2.ptz1\n"},
      {"escaped", "\\" + hex + "  a\\\\b\\nc\\rd\n"},
      {"binary-crlf", hex + " *Отчёт 1.ptz1\r\n# comment\r\n\r\n"},
      {"tagged", "SHA256 (archive.aiof) = " + hex + "\n"},
      {"no-final-line-feed", hex + "  x.aiof"},
      {"bad-line", hex + "  ok\nnot a line\n"},
  };
  for (const auto& [name, bytes] : files) WriteFile(seeds + "/" + name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: kolvex-fuzz-seeds FOLDER\n");
    return 2;
  }
  const std::string seeds = argv[1];
  const std::string scratch = seeds + "/.scratch";
  try {
    // A run that failed leaves its scratch folder behind, so it is cleared before use as well as
    // at the end.
    fs::remove_all(scratch);
    for (const char* target : {"restore", "join", "names", "arguments", "parts", "checksums"}) {
      // Everything in a target's folder goes, inputs added by other means included.
      fs::remove_all(seeds + "/" + target);
      fs::create_directories(seeds + "/" + target);
    }
    fs::create_directories(scratch);
    WriteArchives(scratch, seeds + "/restore");
    // The reader alone takes the restore's archives.
    for (const char* target : {"archive", "archive_weakhash"}) {
      // Without options fs::copy fails on a file that exists already, so the old copy goes first.
      // It takes only the files directly in the folder, which is enough as WriteArchives makes no
      // subfolders there.
      fs::remove_all(seeds + "/" + target);
      fs::copy(seeds + "/restore", seeds + "/" + target);
    }
    WritePartSets(scratch, seeds + "/join", seeds + "/parts");
    WriteNames(seeds + "/names");
    WriteCommandLines(seeds + "/arguments");
    WriteChecksumFiles(seeds + "/checksums");
    fs::remove_all(scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kolvex-fuzz-seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
