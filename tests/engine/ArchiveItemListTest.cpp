#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ItemList.h"
#include "testkit/TempDir.h"

using kolvex::ItemKind;

TEST(ArchiveItemList, PathsAreTakenAbsoluteAndClean) {
  struct Case {
    std::string path, normal;
  };
#ifdef _WIN32
  const std::vector<Case> cases = {{"C:\\a\\.\\b\\\\c\\", "C:\\a\\b\\c"},
                                   {"C:/a/b/..", "C:\\a"},
                                   {"C:\\", "C:\\"},
                                   {"C:\\.", "C:\\"}};
#else
  const std::vector<Case> cases = {
      {"/a/./b//c/", "/a/b/c"}, {"/a/b/..", "/a"}, {"//", "/"}, {"/.", "/"}};
#endif
  for (const Case& c : cases) EXPECT_EQ(kolvex::NormalizeItemPath(c.path), c.normal) << c.path;
  EXPECT_EQ(kolvex::NormalizeItemPath("x"),
            (std::filesystem::current_path() / "x").lexically_normal().string());

#ifdef _WIN32
  GTEST_SKIP() << "Windows reads \"..\" by the text, not through links";
#else
  // ".." behind a link is the link target's parent, as the system resolves it.
  TempDir dir;
  std::filesystem::create_directories(dir / "D/S1");
  std::filesystem::create_directories(dir / "W");
  std::filesystem::create_symlink("../D/S1", dir / "W/L");
  const std::string real = std::filesystem::canonical(dir.Path()).string();
  EXPECT_EQ(kolvex::NormalizeItemPath(dir / "W/L/.."), real + "/D");
  // The item itself keeps its name: a link is not replaced by its target.
  EXPECT_EQ(kolvex::NormalizeItemPath(dir / "W/L"), real + "/W/L");
#endif
}

TEST(ArchiveItemList, OnlyFilesAndFoldersWithANameAreListed) {
  TempDir dir;
  std::filesystem::create_directory(NativePath(dir / "Фото"));
  WriteFile(dir / "a.txt", "");
  struct Case {
    std::string path;
    ItemKind kind;
  };
  // A line break is refused as a name even where the system would take it.
  std::vector<Case> cases = {{dir / "Фото", ItemKind::Folder},
                             {dir / "Фото/", ItemKind::Folder},
                             {dir / "a.txt", ItemKind::File},
                             {dir / "gone", ItemKind::Rejected},
                             {dir / "two\nlines", ItemKind::Rejected}};
#ifdef _WIN32
  // A device is no file, and a drive's root has no name to store.
  cases.insert(cases.end(), {{"NUL", ItemKind::Rejected},
                             {"CON", ItemKind::Rejected},
                             {"C:\\", ItemKind::Rejected},
                             {"C:/", ItemKind::Rejected},
                             {"C:\\Windows\\..", ItemKind::Rejected}});
#else
  WriteFile(dir / "two\nlines", "");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("a.txt", dir / "link");
  cases.insert(cases.end(), {{dir / "link", ItemKind::File},
                             {dir / "pipe", ItemKind::Rejected},
                             {"/", ItemKind::Rejected},
                             {"//", ItemKind::Rejected},
                             {"/tmp/..", ItemKind::Rejected}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kolvex::ClassifyDroppedPath(c.path), c.kind);
  }
}
