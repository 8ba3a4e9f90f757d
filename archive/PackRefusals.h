#pragma once

#include <string>
#include <string_view>

#include "archive/ArchiveFormat.h"
#include "core/Cp1251.h"
#include "core/Outcome.h"

namespace kolvex {

// Why a pack is refused before the archive exists. Each names the path at fault
// as the user gave or the listing found it, but for a name too long, which names
// the name; bytes that are no valid UTF-8 are shown as \xHH, so that the user
// sees which ones they are and no terminal or window mangles them.

Fault PathTooLongFault(const std::string& path);
// Names the record's name, as the archive would store it (Windows-1251), for
// the path that gives it is longer still.
Fault NameTooLongFault(std::string_view storedName);
Fault BackslashFault(const std::string& path);
// A character the archive's code page lacks, or bytes that are no UTF-8; `miss`
// counts from `nameOffset`, where the part of the path the archive stores begins.
Fault UnencodableFault(const std::string& path, const Cp1251Miss& miss, std::size_t nameOffset);
// A name the restore would refuse (a drive, no name at all).
Fault RefusedNameFault(const std::string& path, NameFault fault);
// Two items whose records would carry the same name, `first` the one whose
// record the restore meets first; the same path twice too.
Fault SameNameFault(const std::string& first, const std::string& second, const std::string& name);
Fault UnreadableFolderFault(const std::string& folder, int error);
Fault NotFileOrFolderFault(const std::string& path);
// A folder that links reach by more ways than a pack lists one folder: `first`
// the way it was listed first, `last` the way it was met last.
Fault FolderTooOftenFault(const std::string& first, const std::string& last);

}  // namespace kolvex
