/*
 * Checks SHA-256 digests against known values, and checksum lists in both directions: text parsed
 * into digests and names, and lines written and parsed again. The digest tests come first because
 * the list tests compare parsed digests through the same HexOf. A parsed list carries its lines
 * together with badLine, which is 0 when each line was understood and otherwise the number of the
 * first that was not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChecksumFile.h"
#include "core/Sha256.h"

namespace {

std::string Hex(const std::string& bytes) {
  kolvex::Sha256 digest;
  digest.Update(bytes.data(), bytes.size());
  return kolvex::HexOf(digest.Finish());
}

const std::string kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// The list tests use this digest in all their sound lines, so the cases differ only in the form of
// the line and in the name. It is in lower case because HexOf gives lower case.
const std::string kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

}  // namespace

// The published vectors, on this system's implementation; a digest given in
// pieces is the digest of the whole, and it begins anew after Finish.
TEST(Sha256, GivesThePublishedDigests) {
  EXPECT_EQ(Hex(""), kEmpty);
  EXPECT_EQ(Hex("abc"), kAbc);
  kolvex::Sha256 digest;
  const std::string thousand(1000, 'a');
  // A million letters in pieces of 1000 bytes. That is 15 SHA-256 blocks of 64 bytes and 40 bytes
  // over, so the digest has to carry a part of a block from one Update to the next.
  for (int i = 0; i < 1000; ++i) digest.Update(thousand.data(), thousand.size());
  EXPECT_EQ(kolvex::HexOf(digest.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  digest.Update("abc", 3);
  EXPECT_EQ(kolvex::HexOf(digest.Finish()), kAbc);
}

// Lines as sha256sum and the common checksum programs write them, each read
// back to its digest and name.
TEST(ChecksumFile, ReadsWhatSha256sumWrites) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
  };
  const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  // A backslash at the start of the line is what turns escapes on; without it "\n" in a name stays
  // two characters. The tagged name has a ")" of its own, so the first one cannot be taken as the
  // end of the name.
  const std::vector<Case> cases = {
      {"text mode, spaces in a name", kAbc + "  my film 1.ptz1\n", {"my film 1.ptz1"}},
      {"Cyrillic",
       kAbc + "  Отчёт за год.pdf\n" + kAbc + "  Отчёт1.ptz1\n",
       {"Отчёт за год.pdf", "Отчёт1.ptz1"}},
      {"binary mode, CRLF, upper case", upper + " *archive.aiof\r\n", {"archive.aiof"}},
      {"escaped backslash, line feed, CR", "\\" + kAbc + "  a\\\\b\\nc\\rd\n", {"a\\b\nc\rd"}},
      {"unescaped backslash stays", kAbc + "  a\\nb\n", {"a\\nb"}},
      {"tagged", "SHA256 (x (1).aiof) = " + kAbc + "\n", {"x (1).aiof"}},
      {"comments, empty lines, no final line feed",
       "# made by hand\n\n" + kAbc + "  last",
       {"last"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kolvex::ChecksumList list = kolvex::ParseChecksums(c.text);
    EXPECT_EQ(list.badLine, 0u);
    ASSERT_EQ(list.lines.size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(list.lines[i].name, c.names[i]);
      EXPECT_EQ(kolvex::HexOf(list.lines[i].digest), kAbc);
    }
  }
}

// A line that is none of sha256sum's makes the whole file unreliable: its
// number is given.
TEST(ChecksumFile, NamesTheFirstLineThatIsNone) {
  struct Case {
    const char* what;
    std::string line;
  };
  // The digest with "g" still has 64 characters, so the letter is refused and not the length; the
  // short one has 63 good digits.
  const std::vector<Case> cases = {
      {"one space", kAbc + " name"},
      {"short digest", kAbc.substr(1) + "  name"},
      {"not hexadecimal", "g" + kAbc.substr(1) + "  name"},
      {"no name", kAbc + "  "},
      {"unknown escape", "\\" + kAbc + "  a\\tb"},
      {"escape at the end", "\\" + kAbc + "  a\\"},
      {"tagged, no digest", "SHA256 (a) = "},
      {"plain text", "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bad line is the third: lines count from 1, and the empty one counts too though it yields
    // no entry. A number taken from the entries read so far would be 2.
    const kolvex::ChecksumList list = kolvex::ParseChecksums(kAbc + "  ok\n\n" + c.line + "\n");
    EXPECT_EQ(list.badLine, 3u);
  }
}

// What the writer writes is sha256sum's own text, escapes included, and is
// read back as the same lines.
TEST(ChecksumFile, WritesLinesAsSha256sumDoes) {
  kolvex::ChecksumList abc = kolvex::ParseChecksums(kAbc + "  x\n");
  // Parsing a line is the way to get the digest as a value. at() throws if the line was not read,
  // where [] would reach past the end of an empty list.
  const kolvex::Sha256Digest digest = abc.lines.at(0).digest;
  struct Case {
    std::string name;
    std::string line;
  };
  // A backslash, line feed or CR in the name puts a backslash before the whole line as well as
  // escaping the character. Names without them, Cyrillic ones included, are written as they are.
  const std::vector<Case> cases = {
      {"film 1.ptz1", kAbc + "  film 1.ptz1\n"},
      {"Отчёт.pdf", kAbc + "  Отчёт.pdf\n"},
      {"a\\b", "\\" + kAbc + "  a\\\\b\n"},
      {"a\nb\rc", "\\" + kAbc + "  a\\nb\\rc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written = kolvex::ChecksumLineText({digest, c.name});
    EXPECT_EQ(written, c.line);
    const kolvex::ChecksumList back = kolvex::ParseChecksums(written);
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.lines[0].name, c.name);
  }
  // A leading "./" in the list does not keep a plain file name from matching; null would mean that
  // the name was not found.
  EXPECT_NE(kolvex::FindChecksum(kolvex::ParseChecksums(kAbc + "  ./a1.ptz1\n"), "a1.ptz1"),
            nullptr);
}
