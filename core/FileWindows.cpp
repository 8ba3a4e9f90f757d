#include <windows.h>

#include <algorithm>
#include <string_view>

#include "core/File.h"
#include "core/Folder.h"
#include "core/WindowsError.h"
#include "core/WindowsRelativeOpen.h"
#include "core/WindowsText.h"

namespace kolvex {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// Others may read a file while it is read or written here: a user can look at
// a part being written. Writing it and deleting it stay for when it is closed.
constexpr DWORD kShareForRead = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kShareForWrite = FILE_SHARE_READ;

// One call's worth at most: ReadFile and WriteFile count in 32 bits.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

struct Opened {
  HANDLE handle;
  std::int64_t size;
  FileIdentity identity;
};

// Opens the file `path` (as the user named it) through `systemPath`, which must
// be a regular file: not a device ("NUL", "COM1"), a pipe or a folder.
Opened OpenRegular(const std::wstring& systemPath, const std::string& path, DWORD access,
                   DWORD disposition) {
  const DWORD share = access == GENERIC_READ ? kShareForRead : kShareForWrite;
  HANDLE handle = ::CreateFileW(systemPath.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    const char* what = disposition != OPEN_EXISTING ? CannotCreateFileText : CannotOpenFileText;
    // A folder is not opened as a file at all: the system says access is denied.
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      ThrowFileError(what, path, NotRegularFileReason);
    }
    ThrowFileError(what, path, error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
  if (disk && !::GetFileInformationByHandle(handle, &info)) {
    const int error = LastError();
    ::CloseHandle(handle);
    ThrowFileError(CannotOpenFileText, path, error);
  }
  if (!disk || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(handle);
    ThrowFileError(CannotOpenFileText, path, NotRegularFileReason);
  }
  const auto size =
      static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  const FileIdentity identity{info.dwVolumeSerialNumber,
                              (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  return {handle, size, identity};
}

// The text the system gives, without the line break and full stop it ends with,
// so that it reads as the end of the program's own sentence.
std::string Trimmed(std::string text) {
  while (!text.empty() && std::string_view(" \r\n.").find(text.back()) != std::string_view::npos) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::string SystemReason(int error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "ошибка " + std::to_string(error);
  std::string reason = Utf8Of(std::wstring_view(text, length));
  ::LocalFree(text);
  return Trimmed(std::move(reason));
}

bool IsNameTaken(int error) {
  // The first from CreateFile, the second from CreateDirectory and the native
  // calls' name collision.
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool FileExists(const std::string& path) {
  return LookAt(path).kind == PathLook::File;
}

bool FolderExists(const std::string& path) {
  return LookAt(path).kind == PathLook::Folder;
}

bool PathTaken(const std::string& path) {
  // Links are not followed: a link that leads nowhere takes its name too.
  return ::GetFileAttributesW(SystemPathOf(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolder(const std::string& path) {
  if (!::CreateDirectoryW(SystemPathOf(path).c_str(), nullptr)) {
    ThrowFileError(CannotMakeFolderText, path, LastError());
  }
}

int RemoveFile(const std::string& path) {
  return ::DeleteFileW(SystemPathOf(path).c_str()) ? 0 : LastError();
}

File File::OpenRead(const std::string& path) {
  const Opened file = OpenRegular(SystemPathOf(path), path, GENERIC_READ, OPEN_EXISTING);
  return File(reinterpret_cast<std::intptr_t>(file.handle), path, file.size, file.identity);
}

File File::OpenReadIn(const Folder& folder, const std::string& name, std::string path) {
  const Opened file =
      OpenRegular(SystemPathOf(folder.PathOf(name)), path, GENERIC_READ, OPEN_EXISTING);
  return File(reinterpret_cast<std::intptr_t>(file.handle), std::move(path), file.size,
              file.identity);
}

File File::OpenListedIn(const Folder& folder, const std::string& name, std::string path,
                        std::int64_t) {
  // The open's own look costs no more here: the size is the one seen at open.
  return OpenReadIn(folder, name, std::move(path));
}

File File::CreateNew(const std::string& path) {
  const Opened file = OpenRegular(SystemPathOf(path), path, GENERIC_WRITE, CREATE_NEW);
  return File(reinterpret_cast<std::intptr_t>(file.handle), path, file.size, file.identity);
}

File File::CreateNewIn(const Folder& folder, const std::string& name, const std::string& path) {
  // Made only where nothing has the name, a link neither, so nothing is
  // created through one; in a folder held open, relative to it.
  if (folder.handle_ != nullptr) {
    int error = 0;
    HANDLE handle = OpenRelative(folder.handle_, name, GENERIC_WRITE, kShareForWrite, FILE_CREATE,
                                 FILE_NON_DIRECTORY_FILE, error);
    if (handle == nullptr) ThrowFileError(CannotCreateFileText, path, error);
    return File(reinterpret_cast<std::intptr_t>(handle), path);
  }
  HANDLE handle = ::CreateFileW(SystemPathOf(folder.PathOf(name)).c_str(), GENERIC_WRITE,
                                kShareForWrite, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowFileError(CannotCreateFileText, path, LastError());
  return File(reinterpret_cast<std::intptr_t>(handle), path);
}

void File::Release(std::intptr_t handle) {
  ::CloseHandle(AsHandle(handle));
}

std::int64_t File::Size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(AsHandle(handle_), &size)) {
    Fail("Не удалось узнать размер файла", LastError());
  }
  return size.QuadPart;
}

void File::Seek(std::int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) {
    Fail("Ошибка позиционирования в файле", LastError());
  }
}

std::int64_t File::Position() const {
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(AsHandle(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    Fail("Ошибка позиционирования в файле", LastError());
  }
  return position.QuadPart;
}

std::size_t File::ReadSome(void* data, std::size_t n) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < n) {
    DWORD got = 0;
    const auto ask = static_cast<DWORD>(std::min(n - done, kMostPerCall));
    if (!::ReadFile(AsHandle(handle_), bytes + done, ask, &got, nullptr)) {
      Fail(ReadFailedText, LastError());
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::size_t File::ReadOnce(void* data, std::size_t n) {
  DWORD got = 0;
  if (!::ReadFile(AsHandle(handle_), data, static_cast<DWORD>(std::min(n, kMostPerCall)), &got,
                  nullptr)) {
    Fail(ReadFailedText, LastError());
  }
  return got;
}

std::size_t File::ReadSomeAt(void* data, std::size_t n, std::int64_t offset) {
  // A read at a position moves the file's position on Windows; it is put back.
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(AsHandle(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    Fail(ReadFailedText, LastError());
  }
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const auto at = static_cast<std::uint64_t>(offset) + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const auto ask = static_cast<DWORD>(std::min(n - done, kMostPerCall));
    if (!::ReadFile(AsHandle(handle_), bytes + done, ask, &got, &where)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      Fail(ReadFailedText, LastError());
    }
    if (got == 0) break;
    done += got;
  }
  if (!::SetFilePointerEx(AsHandle(handle_), position, nullptr, FILE_BEGIN)) {
    Fail(ReadFailedText, LastError());
  }
  return done;
}

void File::WriteAll(const void* data, std::size_t n) {
  const auto* bytes = static_cast<const char*>(data);
  const auto total = static_cast<std::int64_t>(n);
  while (n > 0) {
    DWORD put = 0;
    const auto ask = static_cast<DWORD>(std::min(n, kMostPerCall));
    if (!::WriteFile(AsHandle(handle_), bytes, ask, &put, nullptr)) {
      Fail(WriteFailedText, LastError());
    }
    if (put == 0) Fail(WriteFailedText, ERROR_DISK_FULL);
    bytes += put;
    n -= put;
  }
  Wrote(total);
}

// Windows writes to removable drives without a cache unless the user chose
// otherwise, so what is written there is on its way already; on fixed disks
// the system's own write-back follows the writing closely. Only the last
// flush waits.
void File::WriteBehind() {
  writeOut_.windowAt = writeOut_.written;
}

void File::Flush() {
  if (!::FlushFileBuffers(AsHandle(handle_))) Fail(FlushFailedText, LastError());
}

void File::Close() {
  const std::intptr_t handle = std::exchange(handle_, kNoHandle);
  if (handle != kNoHandle && !::CloseHandle(AsHandle(handle))) Fail(WriteFailedText, LastError());
}

}  // namespace kolvex
