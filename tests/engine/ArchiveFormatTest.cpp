/*
 * Pins down the archive's record format: the bytes of a header, the translation of names between
 * UTF-8 paths and Windows-1251 record names, and the check that refuses dangerous names. Expected
 * values are mostly literal bytes, because a round trip alone would miss an error made alike in
 * both directions. The tests share no state, and the table-driven ones trace the case at hand so a
 * failure names its row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveFormat.h"
#include "support/ArchiveRecords.h"

using kolvex::NameFault;
using kolvex::RecordHeader;

// The data size comes first, then the name length doubled, with the low bit set for a folder: a
// file name of 9 gives 0x12, a folder name of 6 gives 0x0D.
TEST(ArchiveFormat, HeadersAreTwoLittleEndianSignedIntegers) {
  // The explicit 16 is needed because the literal holds zero bytes, which would otherwise end the
  // string early.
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
  // A record is 16 header bytes plus name plus data: {10, 12} gives 16 + 6 + 10 = 32. The folder's
  // size of -7 adds nothing: 16 + 10 = 26. The 5 GiB case needs more than 32 bits.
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
  EXPECT_EQ(kolvex::EncodeName("photos/raw/b.cr2").bytes, "photos\\raw\\b.cr2");
  EXPECT_EQ(kolvex::EncodeName("Фото/2013").bytes, "\xD4\xEE\xF2\xEE\\2013");
  // The literal is split after \xB9 because the digit 1 would be read as part of the hex escape.
  const std::string report =
      "\xCE\xF2\xF7\xB8\xF2 \xB9"
      "1 \xAB\xBA\xBB \xBE";
  EXPECT_EQ(kolvex::EncodeName("Отчёт №1 «є» ѕ").bytes, report);
  EXPECT_EQ(kolvex::DecodeName(report), "Отчёт №1 «є» ѕ");
  // Decoding leaves the backslash as it is; turning it into a slash is the separate step of
  // RecordPathOf.
  EXPECT_EQ(kolvex::DecodeName("\xD4\xEE\xF2\xEE\\2013"), "Фото\\2013");
  EXPECT_EQ(kolvex::RecordPathOf("Фото\\2013/a"), "Фото/2013/a");
}

TEST(ArchiveFormat, ANameEitherComesBackExactlyOrSaysWhereItWouldNot) {
  struct Case {
    std::string path;
    // Both count bytes of the UTF-8 input, not characters, and describe the first miss only: in
    // "a/日本.txt" that is 日, at 2 and 3 bytes long.
    std::size_t offset, length;  // of the miss; length 0: no miss
    char32_t character;          // 0: bytes that are no UTF-8
  };
  const Case cases[] = {
      {"a/日本.txt", 2, 3, U'日'},
      {"file😀.txt", 4, 4, U'😀'},
      {"file❤.txt", 4, 3, U'❤'},
      {"sub\xC1\x9C"
       "f.txt",
       3, 2, 0},                       // a backslash in an overlong form
      {"a\xE0\x80\xAF", 1, 3, 0},      // "/" in an overlong form
      {"a\xF0\x80\x80\xAF", 1, 4, 0},  // and in a longer one
      {"a\xED\xA0\x80", 1, 3, 0},      // a surrogate
      {"a\xF4\x90\x80\x80", 1, 4, 0},  // past U+10FFFF
      {"a\xD0", 1, 1, 0},              // cut short at the end
      {"a\xD0x", 1, 1, 0},             // a missing continuation byte
      {"a\x80", 1, 1, 0},              // a stray continuation byte
      {"\xFF", 0, 1, 0},
      {"Ёлка №1 «€» \xC2\x98", 0, 0, 0},  // every character has its byte
      {"a\\b", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    kolvex::EncodedName name = kolvex::EncodeName(c.path);
    // A name without a miss must survive the round trip unchanged, backslash included.
    if (c.length == 0) {
      ASSERT_FALSE(name.miss);
      EXPECT_EQ(kolvex::DecodeName(name.bytes), c.path);
      continue;
    }
    // An assertion rather than an expectation, since the lines below dereference the miss.
    ASSERT_TRUE(name.miss);
    EXPECT_EQ(name.miss->offset, c.offset);
    EXPECT_EQ(name.miss->length, c.length);
    EXPECT_EQ(name.miss->character.value_or(0), c.character);
  }
  // A slash is stored as a backslash too, so the bytes of both names are equal and only this flag
  // tells them apart.
  EXPECT_TRUE(kolvex::EncodeName("a\\b").backslash);
  EXPECT_FALSE(kolvex::EncodeName("a/b").backslash);
  // Every byte stands for one character, which turns back into that byte.
  for (int b = 0; b < 256; ++b) {
    // Built by count so that byte 0 is a one-character string, not an empty one. The slash is the
    // one byte that comes back changed, as a backslash.
    const std::string byte(1, static_cast<char>(b));
    kolvex::EncodedName back = kolvex::EncodeName(kolvex::DecodeName(byte));
    EXPECT_EQ(back.bytes, b == '/' ? "\\" : byte) << b;
  }
}

TEST(ArchiveFormat, NamesThatCouldLeaveTheTargetFolderAreRefused) {
  struct Case {
    std::string name;
    std::optional<NameFault> fault;
  };
  // A ":" further in: where the system takes it for a file's stream, refused;
  // elsewhere a name's own character.
#ifdef _WIN32
  const std::optional<NameFault> colon = NameFault::Colon;
#else
  const std::optional<NameFault> colon = std::nullopt;
#endif
  // Only whole "." and ".." components are refused, wherever they stand, so "..a" and "..." pass.
  // One letter before a colon at the start is a drive, even in "a:b"; "ab:c" and "1:\x" fall under
  // the platform's colon rule. An empty component passes inside a name, but a leading separator
  // makes it absolute.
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
      {"a\\..", NameFault::DotComponent},
      {".\\x", NameFault::DotComponent},
      {"a\\\\b", std::nullopt},
      {"x.\\.y\\z.", std::nullopt},
      {".", NameFault::DotComponent},
      {std::string("a\0b", 3), NameFault::NulByte},
      {"a", std::nullopt},
      {"photos\\raw\\b.cr2", std::nullopt},
      {"..a\\b..\\...", std::nullopt},
      {".profile", std::nullopt},
      {"a:b", NameFault::Drive},
      {"ab:c", colon},
      {"1:\\x", colon},
      {"photos\\a.jpg:b", colon},
      {"\xD4\xEE\xF2\xEE", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kolvex::CheckRecordName(c.name), c.fault);
  }
}
