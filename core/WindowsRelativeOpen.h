#pragma once

#include <windows.h>

#include <string>

namespace kolvex {

// Opens or creates `name`, one part of a path, in the folder open as `folder`,
// as the system's own calls do below the Win32 layer: found from that folder,
// not by a whole path that another process could reroute through a link
// meanwhile. The arguments are NtCreateFile's; on failure it returns null
// and `error` holds the Win32 error code.
HANDLE OpenRelative(HANDLE folder, const std::string& name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options, int& error);

}  // namespace kolvex
