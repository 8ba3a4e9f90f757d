#pragma once

#include <string>

// While it lives, the folder `folder` and everything below it make files and
// folders as a file system that folds letter case does (NTFS, FAT, ext4 with
// casefold): a name that differs only in the case of ASCII letters from one
// its folder holds is taken (EEXIST) for the exclusive makes the program uses,
// openat with O_CREAT | O_EXCL and mkdirat. Everything else is the system's
// own, names looked up included.
class CaseFolding {
 public:
  explicit CaseFolding(const std::string& folder);
  ~CaseFolding();
  CaseFolding(const CaseFolding&) = delete;
  CaseFolding& operator=(const CaseFolding&) = delete;
};

// Another program meets it through the library kolvex_test_preload, which
// folds case below the folder this variable names.
inline constexpr const char* kCaseFoldingVariable = "KOLVEX_TEST_CASE_FOLDING";
