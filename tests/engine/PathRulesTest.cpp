#include <gtest/gtest.h>

#include <string>

#include "archive/PackEngine.h"
#include "archive/RestoreEngine.h"
#include "core/Text.h"
#include "splitset/SplitEngine.h"

namespace {

// Each system splits a path by its own rules: on Windows "\" and "/" both
// separate, a drive's ":" ends the folder part, and a drive's root keeps its
// "\"; on POSIX only "/" separates and "\" and ":" are a name's own.
struct PathCase {
  std::string path;
  std::string name;    // FileNameOf
  std::string folder;  // FolderPartOf
};

#ifdef _WIN32
const PathCase kPaths[] = {
    {"C:\\work\\film.avi", "film.avi", "C:\\work"},
    {"C:/work/film.avi", "film.avi", "C:/work"},
    {"C:\\work/sub\\film", "film", "C:\\work/sub"},
    {"E:\\x", "x", "E:\\"},
    {"E:x", "x", "E:"},
    {"E:\\", "", "E:\\"},
    {"\\\\server\\share\\x.aiof", "x.aiof", "\\\\server\\share"},
    {"\\x", "x", "\\"},
    {"x.aiof", "x.aiof", "."},
};
#else
const PathCase kPaths[] = {
    {"/work/film.avi", "film.avi", "/work"}, {"/x", "x", "/"},    {"/", "", "/"},
    {"work/a\\b", "a\\b", "work"},           {"C:x", "C:x", "."}, {"x.aiof", "x.aiof", "."},
};
#endif

TEST(PathRules, NamesAndFoldersAreSplitAtTheSystemsBreaks) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kolvex::FileNameOf(c.path), c.name);
    EXPECT_EQ(kolvex::FolderPartOf(c.path), c.folder);
    // The restore's target folder sits where the save name would.
    const kolvex::RestoreTarget target = kolvex::RestoreTargetFor(c.path + ".aiof");
    EXPECT_EQ(target.saveFolder, c.folder);
    EXPECT_EQ(target.folder, kolvex::JoinPath(c.folder, c.name));
  }
}

TEST(PathRules, ADotInAFoldersNameIsNoExtension) {
  const std::string folder = std::string("dir.v2") + kolvex::PathSeparator;
  EXPECT_EQ(kolvex::OfferedSplitBase(folder + "film"), "film");
  EXPECT_EQ(kolvex::ArchivePathFor(folder + "backup"), folder + "backup.aiof");
  EXPECT_EQ(kolvex::ArchivePathFor(folder + "backup.zip"), folder + "backup.zip");
}

TEST(PathRules, JoiningAndTrimmingKeepRoots) {
  struct Case {
    std::string folder, name, joined;
  };
#ifdef _WIN32
  for (const Case& c : {Case{"C:\\", "x", "C:\\x"}, Case{"C:\\y", "x", "C:\\y\\x"},
                        Case{"C:", "x", "C:x"}, Case{"C:/y/", "x", "C:/y/x"}}) {
#else
  for (const Case& c : {Case{"/", "x", "/x"}, Case{"/y", "x", "/y/x"}, Case{"/y/", "x", "/y/x"}}) {
#endif
    EXPECT_EQ(kolvex::JoinPath(c.folder, c.name), c.joined);
  }
  struct Trim {
    std::string path, trimmed;
  };
#ifdef _WIN32
  for (const Trim& c : {Trim{"C:\\a\\/", "C:\\a"}, Trim{"C:\\", "C:\\"}, Trim{"C:/", "C:/"},
                        Trim{"a\\", "a"}, Trim{"\\", "\\"}}) {
#else
  for (const Trim& c :
       {Trim{"/a//", "/a"}, Trim{"/", "/"}, Trim{"a\\", "a\\"}, Trim{"C:/", "C:"}}) {
#endif
    EXPECT_EQ(kolvex::WithoutTrailingSeparators(c.path), c.trimmed);
  }
}

}  // namespace
