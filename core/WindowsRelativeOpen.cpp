/*
 * Opens or creates a name relative to an open folder handle through NtCreateFile, so the folder's
 * own path is not resolved again. A failure returns null with a Win32 code in `error`, which
 * success leaves untouched.
 */
#include "core/WindowsRelativeOpen.h"

#include <winternl.h>

#include "core/WindowsText.h"

namespace kolvex {

HANDLE OpenRelative(HANDLE folder, const std::string& name, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options, int& error) {
  std::wstring wide = Utf16Of(name);
  UNICODE_STRING objectName{};
  // Points into `wide`, which must outlive the call.
  objectName.Buffer = wide.data();
  // Counted in bytes, without a terminator: "ab" gives 4.
  objectName.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  objectName.MaximumLength = objectName.Length;
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE handle = nullptr;
  // Synchronous handles need SYNCHRONIZE access; the reparse flag opens a link itself, not its
  // target.
  const NTSTATUS result = ::NtCreateFile(
      &handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
      disposition, options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  if (result < 0) {
    error = static_cast<int>(::RtlNtStatusToDosError(result));
    return nullptr;
  }
  return handle;
}

}  // namespace kolvex
