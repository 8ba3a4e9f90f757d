#include "app/GivenFiles.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/File.h"
#include "core/Text.h"
#include "splitset/JoinEngine.h"
#include "splitset/PartChecks.h"

namespace {

// A header the join takes as a first part in either mode: a part whose name no
// longer carries its digit is still a part, and the automatic join then says why
// it cannot find the others.
bool IsPart(const std::string& path) {
  std::optional<kolvex::PartHeader> header;
  try {
    header = kolvex::ReadPartHeader(path);
  } catch (const kolvex::FileError&) {
    return false;  // one that cannot be read goes where any other file goes
  }
  return header && !kolvex::CheckFirstPart(path, *header, false);
}

// File managers and Windows match extensions without regard to case.
bool IsArchiveName(const std::string& path) {
  std::string extension = kolvex::ExtensionOf(kolvex::FileNameOf(path));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "aiof";
}

}  // namespace

GivenFiles JudgeGivenFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return GivenFiles::None;
  if (paths.size() > 1 || !kolvex::FileExists(paths.front())) return GivenFiles::Items;
  const std::string& path = paths.front();
  if (IsArchiveName(path)) return GivenFiles::Archive;
  if (IsPart(path)) return GivenFiles::Part;
  return GivenFiles::Items;
}
