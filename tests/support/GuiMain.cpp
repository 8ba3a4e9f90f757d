#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  // Lets the screen-reader bridges go, the tests' own among them.
  QAccessible::cleanup();
  return failed;
}
