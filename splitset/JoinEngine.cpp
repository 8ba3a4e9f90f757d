#include "splitset/JoinEngine.h"

#include "core/Folder.h"
#include "core/Text.h"

namespace kolvex {

namespace {

std::optional<int> DigitIn(std::uint8_t digit, int low, int high) {
  if (digit < '0' + low || digit > '0' + high) return std::nullopt;
  return digit - '0';
}

}  // namespace

std::optional<PartHeader> ReadPartHeader(const std::string& path) {
  File part = File::OpenRead(path);
  PartHeader header{};
  if (part.ReadSome(header.data(), header.size()) != header.size()) return std::nullopt;
  return header;
}

std::optional<int> PartCountOf(const PartHeader& header) {
  return DigitIn(header[CountDigitOffset], 1, MaxParts);
}

std::optional<int> PartNumberOf(const PartHeader& header, int count) {
  return DigitIn(header[NumberDigitOffset], 1, count);
}

std::string OfferedJoinName(std::string_view partPath) {
  return DropLastChars(FileNameOf(partPath), PartDigitFromEnd);
}

std::string JoinedFilePath(std::string_view chosenName, const PartHeader& header) {
  std::string path(chosenName);
  path += '.';
  path += ExtensionOf(header);
  return path;
}

std::string SiblingPartPath(std::string_view partPath, int number) {
  return ReplaceCharFromEnd(partPath, PartDigitFromEnd, static_cast<char>('0' + number));
}

std::optional<std::vector<std::string>> FindSiblingParts(std::string_view partPath, int count) {
  std::vector<std::string> paths;
  for (int number = 1; number <= count; ++number) {
    paths.push_back(SiblingPartPath(partPath, number));
    if (!FileExists(paths.back())) return std::nullopt;
  }
  return paths;
}

JoinOutcome JoinParts(std::span<const std::string> partPaths, const SetTag& expectedTag,
                      const std::string& outputPath, Gauge& gauge, CopyBuffer& buffer) {
  const FolderOnDevice folder(FolderPartOf(outputPath));
  File output = File::CreateNew(outputPath);
  bool accepted = false;
  bool stopped = false;
  for (const std::string& path : partPaths) {
    File part = File::OpenRead(path);
    std::int64_t size = part.Size();
    gauge.SetTotal(size);
    PartHeader header{};
    bool whole = part.ReadSome(header.data(), header.size()) == header.size();
    if (!whole || TagOf(header) != expectedTag) {
      part.Close();
      output.Close();
      if (!accepted) return JoinOutcome::ForeignFirstPart;
      // Half a file that looks whole is worse than none.
      DeleteFileQuietly(outputPath);
      return JoinOutcome::ForeignPart;
    }
    accepted = true;
    std::int64_t done = 0;
    stopped = BlockCopy(part, output, size - PartHeaderSize, done, buffer, gauge);
    part.Close();
    if (stopped) break;
  }
  // Also after a stop: what stays is on the device when the join ends.
  output.Flush();
  output.Close();
  folder.FlushNames();
  return stopped ? JoinOutcome::Stopped : JoinOutcome::Joined;
}

}  // namespace kolvex
