#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/ItemList.h"
#include "support/TempDir.h"

using kolvex::ItemKind;

TEST(ArchiveItemList, PathsAreTakenAbsoluteAndClean) {
  EXPECT_EQ(kolvex::NormalizeItemPath("/a/./b//c/"), "/a/b/c");
  EXPECT_EQ(kolvex::NormalizeItemPath("/a/b/.."), "/a");
  EXPECT_EQ(kolvex::NormalizeItemPath("//"), "/");
  EXPECT_EQ(kolvex::NormalizeItemPath("/."), "/");
  EXPECT_EQ(kolvex::NormalizeItemPath("x"),
            (std::filesystem::current_path() / "x").lexically_normal().string());

  // ".." behind a link is the link target's parent, as the system resolves it.
  TempDir dir;
  std::filesystem::create_directories(dir / "D/S1");
  std::filesystem::create_directories(dir / "W");
  std::filesystem::create_symlink("../D/S1", dir / "W/L");
  const std::string real = std::filesystem::canonical(dir.Path()).string();
  EXPECT_EQ(kolvex::NormalizeItemPath(dir / "W/L/.."), real + "/D");
  // The item itself keeps its name: a link is not replaced by its target.
  EXPECT_EQ(kolvex::NormalizeItemPath(dir / "W/L"), real + "/W/L");
}

TEST(ArchiveItemList, OnlyFilesAndFoldersWithANameAreListed) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Фото");
  WriteFile(dir / "a.txt", "");
  WriteFile(dir / "two\nlines", "");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("a.txt", dir / "link");
  struct Case {
    std::string path;
    ItemKind kind;
  };
  for (const Case& c :
       {Case{dir / "Фото", ItemKind::Folder}, Case{dir / "Фото/", ItemKind::Folder},
        Case{dir / "a.txt", ItemKind::File}, Case{dir / "link", ItemKind::File},
        Case{dir / "gone", ItemKind::Rejected}, Case{dir / "pipe", ItemKind::Rejected},
        Case{dir / "two\nlines", ItemKind::Rejected}, Case{"/", ItemKind::Rejected},
        Case{"//", ItemKind::Rejected}, Case{"/tmp/..", ItemKind::Rejected}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kolvex::ClassifyDroppedPath(c.path), c.kind);
  }
}
