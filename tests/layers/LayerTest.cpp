/*
 * Tests the layer checks twice over: first on a small tree written to a temporary folder with
 * known faults, then on the tree at KOLVEX_SOURCE_DIR, where each check must return nothing.
 * Mentions looks for expected faults without fixing their full wording, and Lines prints the whole
 * list when an expectation fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/LayerCheck.h"
#include "testkit/TempDir.h"

namespace {

// All the words must stand in the same fault; words spread over several faults do not count.
bool Mentions(const std::vector<std::string>& faults, const std::vector<std::string>& words) {
  for (const std::string& fault : faults) {
    bool all = true;
    for (const std::string& word : words) all = all && fault.find(word) != std::string::npos;
    if (all) return true;
  }
  return false;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

}  // namespace

// A small tree with one of each fault shows that the checks see them.
TEST(Layers, TheChecksFindEachKindOfFault) {
  TempDir dir;
  const std::filesystem::path root = dir.Path();
  // Creates the parents core and splitset too; splitset stays without sources, so UpwardIncludes
  // and UnlistedFiles must pass over it.
  for (const char* folder : {"core/ui", "app", "splitset/ui"}) {
    std::filesystem::create_directories(root / folder);
  }
  // Text.cpp is left out on purpose. File.cpp ends at a line break and Seam.h at a parenthesis,
  // both of which must count as the end of a name.
  WriteFile(dir / "core/CMakeLists.txt", "add_library(x File.cpp\n  Seam.h)\n");
  WriteFile(dir / "core/File.cpp", "#include <cstdio>\n#include <QString>\n");
  WriteFile(dir / "core/Text.cpp", "#include \"core/ui/Seam.h\"\n");
  WriteFile(dir / "core/ui/CMakeLists.txt", "add_library(y Seam.h)\n");
  WriteFile(dir / "core/ui/Seam.h", "#include \"app/Window.h\"\n");
  WriteFile(dir / "app/CMakeLists.txt", "file(GLOB s *.h)\n");
  WriteFile(dir / "app/Window.h", "#include \"splitset/ui/Dialog.h\"\n");
  WriteFile(dir / "splitset/ui/CMakeLists.txt", "add_library(z Dialog.h)\n");
  // The odd spacing checks that spaces around the "#" are accepted; without this edge the circle
  // would not close.
  WriteFile(dir / "splitset/ui/Dialog.h", "  #  include \"core/ui/Seam.h\"\n");

  const std::vector<std::string> engine = EngineFaults(root);
  EXPECT_TRUE(Mentions(engine, {"core/File.cpp", "<QString>"})) << Lines(engine);
  EXPECT_TRUE(Mentions(engine, {"core/Text.cpp", "core/ui/Seam.h"})) << Lines(engine);
  // The count shows that <cstdio> is no fault, nor is the include of app in core/ui, which is not
  // an engine folder.
  EXPECT_EQ(engine.size(), 2u) << Lines(engine);

  const std::vector<std::string> circles = FolderCircles(root);
  // The same circle may be written from a different starting folder, depending on where the search
  // enters it.
  EXPECT_TRUE(Mentions(circles, {"core/ui -> app -> splitset/ui -> core/ui"}) ||
              Mentions(circles, {"app -> splitset/ui -> core/ui -> app"}))
      << Lines(circles);

  const std::vector<std::string> upward = UpwardIncludes(root);
  EXPECT_TRUE(Mentions(upward, {"core includes core/ui"})) << Lines(upward);
  EXPECT_TRUE(Mentions(upward, {"core/ui includes app"})) << Lines(upward);
  // Of the tree's four edges, app to splitset/ui and splitset/ui to core/ui point downward and
  // must not be reported.
  EXPECT_EQ(upward.size(), 2u) << Lines(upward);

  const std::vector<std::string> unlisted = UnlistedFiles(root);
  EXPECT_TRUE(Mentions(unlisted, {"core/Text.cpp", "not named"})) << Lines(unlisted);
  EXPECT_TRUE(Mentions(unlisted, {"app/CMakeLists.txt", "pattern"})) << Lines(unlisted);
  EXPECT_TRUE(Mentions(unlisted, {"app/Window.h", "not named"})) << Lines(unlisted);
  EXPECT_FALSE(Mentions(unlisted, {"core/File.cpp"})) << Lines(unlisted);
  EXPECT_FALSE(Mentions(unlisted, {"core/ui/Seam.h"})) << Lines(unlisted);
}

TEST(Layers, EnginesIncludeNeitherQtNorAWindowLayer) {
  const std::vector<std::string> faults = EngineFaults(KOLVEX_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(Layers, NoTwoFoldersIncludeEachOther) {
  const std::vector<std::string> circles = FolderCircles(KOLVEX_SOURCE_DIR);
  EXPECT_TRUE(circles.empty()) << Lines(circles);
}

// Also fails when a folder with sources has no entry in the table of layers.
TEST(Layers, EachFolderIncludesOnlyTheLayersBelowIt) {
  const std::vector<std::string> faults = UpwardIncludes(KOLVEX_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(Layers, EveryFileIsNamedInItsFoldersBuildList) {
  const std::vector<std::string> faults = UnlistedFiles(KOLVEX_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}
