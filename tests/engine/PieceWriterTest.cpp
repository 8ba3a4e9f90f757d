#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/BlockCopy.h"
#include "core/File.h"
#include "core/PieceWriter.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/WriteFault.h"
#endif

namespace {

// Pieces of different lengths, each filling most of the room a piece has.
std::vector<std::string> Pieces(std::size_t room, int count) {
  std::vector<std::string> pieces;
  for (int i = 0; i < count; ++i) {
    pieces.push_back(
        PatternBytes(static_cast<std::int64_t>(room - static_cast<std::size_t>(i) * 4099), i + 1));
  }
  return pieces;
}

// Gathers each piece where the writer wants it and hands it over, then waits
// for the last.
void WriteAll(kolvex::PieceWriter& writer, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    std::memcpy(writer.Piece(), piece.data(), piece.size());
    writer.Write(piece.size());
  }
  writer.Settle();
}

}  // namespace

// Both ways the pack writes its pieces are run here, whatever this machine's
// cores make the pack choose: on a thread of their own while the next is
// gathered, or where they are gathered.
TEST(PieceWriter, WritesEveryPieceInOrderWithOrWithoutAThread) {
  TempDir dir;
  for (bool onThread : {true, false}) {
    SCOPED_TRACE(onThread ? "on a thread" : "where gathered");
    const std::string path = dir / (onThread ? "thread" : "here");
    kolvex::CopyBuffer buffer;
    std::string written;
    {
      kolvex::File target = kolvex::File::CreateNew(path);
      kolvex::PieceWriter writer(target, buffer, onThread);
      const std::vector<std::string> pieces = Pieces(writer.Room(), 7);
      WriteAll(writer, pieces);
      for (const std::string& piece : pieces) written += piece;
    }
    EXPECT_EQ(ReadFile(path), written);
  }
}

TEST(PieceWriter, AFailedWriteIsReportedOnceNamingTheFileAndNoLaterPieceIsWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "the write faults are injected by wrapping the Linux write call";
#else
  TempDir dir;
  for (bool onThread : {true, false}) {
    SCOPED_TRACE(onThread ? "on a thread" : "where gathered");
    const std::string path = dir / (onThread ? "thread" : "here");
    kolvex::CopyBuffer buffer;
    std::vector<std::string> pieces;
    int reports = 0;
    {
      kolvex::File target = kolvex::File::CreateNew(path);
      kolvex::PieceWriter writer(target, buffer, onThread);
      pieces = Pieces(writer.Room(), 5);
      // A short write in the middle of the second piece, then an error.
      WriteFault fault(path, static_cast<std::int64_t>(pieces[0].size()) + 1000);
      try {
        WriteAll(writer, pieces);
      } catch (const kolvex::FileError& error) {
        ++reports;
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
      }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ReadFile(path), pieces[0] + pieces[1].substr(0, 1000));
  }
#endif
}
