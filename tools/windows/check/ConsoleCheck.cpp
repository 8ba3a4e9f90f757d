#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

// Threads need the POSIX-thread variant of the compiler, linked in statically.
TEST(Toolchain, RunsAThread) {
  int value = 0;
  std::thread([&] { value = 42; }).join();
  EXPECT_EQ(value, 42);
}

// A Cyrillic name written by one path and listed by another comes back the same.
TEST(Toolchain, KeepsUnicodeFileNames) {
  const fs::path folder = fs::temp_directory_path() / u8"проверка-kolvex";
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directory(folder));
  const fs::path file = folder / u8"Файл ёж.txt";
  std::ofstream(file) << "data";
  ASSERT_EQ(fs::file_size(file), 4u);
  std::u8string listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    listed = entry.path().filename().u8string();
  }
  EXPECT_EQ(listed, u8"Файл ёж.txt");
  fs::remove_all(folder);
}
