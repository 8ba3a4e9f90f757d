#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveFormat.h"
#include "support/ArchiveRecords.h"

using kolvex::NameFault;
using kolvex::RecordHeader;

TEST(ArchiveFormat, HeadersAreTwoLittleEndianSignedIntegers) {
  EXPECT_EQ(RecordBytes(kolvex::FileRecordHeader(9, 3), ""),
            std::string("\x03\0\0\0\0\0\0\0\x12\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(RecordBytes(kolvex::FolderRecordHeader(6, -1), ""),
            std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x0D\0\0\0\0\0\0\0", 16));

  struct Case {
    RecordHeader header;
    bool folder;
    std::uint64_t nameLength;
    std::int64_t length;
  };
  const std::int64_t fiveGiB = std::int64_t{5} << 30;
  for (Case c : {Case{{0, 13}, true, 6, 22}, Case{{10, 12}, false, 6, 32},
                 Case{{fiveGiB, 24}, false, 12, 28 + fiveGiB}, Case{{-7, 21}, true, 10, 26}}) {
    SCOPED_TRACE(c.header.NameAndKind);
    RecordHeader back = kolvex::DecodeRecordHeader(kolvex::EncodeRecordHeader(c.header));
    EXPECT_EQ(back.DataSize, c.header.DataSize);
    EXPECT_EQ(back.NameAndKind, c.header.NameAndKind);
    EXPECT_EQ(back.IsFolder(), c.folder);
    EXPECT_EQ(back.NameLength(), c.nameLength);
    EXPECT_EQ(kolvex::RecordLength(back), c.length);
  }
  // A negative NameAndKind is a huge length, never a negative one.
  EXPECT_EQ((RecordHeader{0, -2}.NameLength()), (std::uint64_t{1} << 63) - 1);
}

TEST(ArchiveFormat, NamesUseBackslashesAndWindows1251) {
  EXPECT_EQ(kolvex::EncodeName("photos/raw/b.cr2"), "photos\\raw\\b.cr2");
  EXPECT_EQ(kolvex::EncodeName("Фото/2013"), "\xD4\xEE\xF2\xEE\\2013");
  EXPECT_EQ(kolvex::EncodeName("日本.txt"), "??.txt");  // outside the code page
  const std::string report =
      "\xCE\xF2\xF7\xB8\xF2 \xB9"
      "1 \xAB\xBA\xBB \xBE";
  EXPECT_EQ(kolvex::EncodeName("Отчёт №1 «є» ѕ"), report);
  EXPECT_EQ(kolvex::DecodeName(report), "Отчёт №1 «є» ѕ");
  EXPECT_EQ(kolvex::DecodeName("\xD4\xEE\xF2\xEE\\2013"), "Фото\\2013");
  EXPECT_EQ(kolvex::LocalPathOf("Фото\\2013/a"), "Фото/2013/a");
}

TEST(ArchiveFormat, NamesThatCouldLeaveTheTargetFolderAreRefused) {
  struct Case {
    std::string name;
    std::optional<NameFault> fault;
  };
  const Case cases[] = {
      {"", NameFault::Empty},
      {"\\x", NameFault::Absolute},
      {"/x", NameFault::Absolute},
      {"C:\\x", NameFault::Drive},
      {"c:", NameFault::Drive},
      {"..\\x", NameFault::DotComponent},
      {"a\\..\\..\\x", NameFault::DotComponent},
      {"a/../x", NameFault::DotComponent},
      {"a\\.", NameFault::DotComponent},
      {".", NameFault::DotComponent},
      {std::string("a\0b", 3), NameFault::NulByte},
      {"a", std::nullopt},
      {"photos\\raw\\b.cr2", std::nullopt},
      {"..a\\b..\\...", std::nullopt},
      {".profile", std::nullopt},
      {"a:b", NameFault::Drive},
      {"ab:c", std::nullopt},
      {"1:\\x", std::nullopt},
      {"\xD4\xEE\xF2\xEE", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kolvex::CheckRecordName(c.name), c.fault);
  }
}
