#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kolvex {

// An I/O failure the user must be told about: the text names the file and the
// system's reason. Commands let it travel up to the one handler-level catch.
// What a FileError says went wrong, in front of the file's name and the system's reason.
inline constexpr const char* CannotOpenFileText = "Не удалось открыть файл";
inline constexpr const char* CannotCreateFileText = "Не удалось создать файл";
inline constexpr const char* CannotOpenFolderText = "Не удалось открыть папку";
inline constexpr const char* CannotMakeFolderText = "Не удалось создать папку";
inline constexpr const char* ReadFailedText = "Ошибка чтения файла";
inline constexpr const char* WriteFailedText = "Ошибка записи в файл";
// What was written did not reach the device: a pulled stick, a failing one, or
// a disk found full only when the data went out.
inline constexpr const char* FlushFailedText = "Не удалось записать на устройство файл";
inline constexpr const char* FolderFlushFailedText = "Не удалось записать на устройство папку";
// The reason when a name that was a file turned into something else (a
// folder, a FIFO, a device) before it was opened.
inline constexpr const char* NotRegularFileReason = "не обычный файл";

// How much of one file's written data may wait in memory before its write-out
// is started. A started window is waited for once the windows started before
// the one being filled hold more than may be on their way; that keeps the
// progress with the device, not with memory, and a stop on a slow stick takes
// moments: 16 MiB at 25 MiB/s. On a disk that keeps up the window and what may
// be on its way grow, up to the largest, so that the disk always has work queued
// while the next window fills; waits that take long shrink them again.
inline constexpr std::int64_t WriteBehindWindow = std::int64_t{8} << 20;
inline constexpr std::int64_t LargestWriteBehindWindow = std::int64_t{64} << 20;
inline constexpr std::int64_t MostOnItsWay = std::int64_t{512} << 20;

// What a FileError says, as data, so that each front end words it and shows
// the paths its own way.
struct FileFault {
  enum Shape : std::uint8_t {
    // `phrase` "path": the system's reason for `error`, or the fixed `reason`.
    WithReason,
    // `path` ended before the bytes its size promised.
    EndedShort,
    // `path` no longer has the `size` it was measured at.
    Resized,
    // Another file now stands at `path`.
    Replaced,
    // The system's copy from `path` to `otherPath` failed for `error`, and
    // which of the two is to blame is not known.
    CopyFailed,
    // `phrase`: "path", a file that was removed.
    Removed,
    // The checksum file `path` is larger than one may be.
    ChecksumsTooLarge,
    // Line `size` of the checksum file `path` is not in its format.
    ChecksumsDamaged,
  };
  Shape shape = WithReason;
  const char* phrase = "";
  std::string path{};
  std::string otherPath{};
  int error = 0;
  const char* reason = nullptr;
  std::int64_t size = 0;
  // Said after it, each on a line of its own: what became of an unfinished file.
  std::vector<FileFault> notes{};
};

// Words `fault` and its notes, each path through `quoted`, which adds the quotes.
std::string FileFaultText(const FileFault& fault,
                          const std::function<std::string(const std::string&)>& quoted);
// The same with every path as it is, for logs: what a FileError's what() says.
std::string FileFaultText(const FileFault& fault);
// A path in quotes, as it is: how logs and what() show paths.
std::string PlainQuoted(const std::string& path);

class FileError : public std::runtime_error {
 public:
  explicit FileError(FileFault fault);

  const FileFault& Fault() const { return fault_; }

 private:
  FileFault fault_;
};

// A file or folder could not be made: its name is taken in its folder.
class NameTakenError : public FileError {
 public:
  using FileError::FileError;
};

// Whether the system's error code says that a name is taken.
bool IsNameTaken(int error);

// The system's reason for a failure, from its error code (errno on POSIX, the
// last-error code on Windows), as the system words it in the user's language.
std::string SystemReason(int error);
// Throws the FileError `what` "path": reason; a NameTakenError when the code says so.
[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error);
[[noreturn]] void ThrowFileError(const char* what, const std::string& path, const char* reason);

// Which file an open file is, whatever name it was opened by: two names of one
// file (links) give the same identity, a file renamed over another a new one.
// The device and inode numbers; on Windows the volume's serial number and the
// file's index on it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

class Folder;

// A regular file after links. FIFOs, sockets and devices are not files here and
// are never opened, so a command cannot hang on them.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Whether anything at all, even a dangling link, has that path: a name the
// program must not create a file at.
bool PathTaken(const std::string& path);

// Makes one folder; throws FileError when it cannot (it exists, no parent, no access).
void MakeFolder(const std::string& path);

// Deletes a file; 0, or the system's error code.
int RemoveFile(const std::string& path);

// An open file, closed on every way out. Every read and write is checked.
class File {
 public:
  static File OpenRead(const std::string& path);
  // Opens `name` in the open folder `folder`, links followed as OpenRead does;
  // `path` names the file in errors.
  static File OpenReadIn(const Folder& folder, const std::string& name, std::string path);
  // Opens `name` in `folder`, which a listing has just seen as a regular file of
  // `listedSize` bytes, itself and not a link: where the system allows, on the
  // strength of that look, without a look of its own (a look per file is a
  // tenth of a pack of small files). Its SizeAtOpen() is then the listed size,
  // and the reader finds out whether the file still has it (ReadIfSize).
  // Something else put in its place meanwhile fails to open or to read.
  static File OpenListedIn(const Folder& folder, const std::string& name, std::string path,
                           std::int64_t listedSize);
  // Creates the file only when no file of that name exists, so that nothing a
  // user made in the meantime is truncated; throws FileError otherwise.
  static File CreateNew(const std::string& path);
  // Creates `name` in the open folder `folder`, only when nothing of that name
  // is there and never through a link; `path` names the file in errors.
  static File CreateNewIn(const Folder& folder, const std::string& name, const std::string& path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  std::int64_t Size() const;
  // The size the file had when it was opened, seen by the same look that made
  // sure it is a regular file: no further system call, for loops over many files.
  std::int64_t SizeAtOpen() const { return sizeAtOpen_; }
  // Seen by the same look.
  FileIdentity IdentityAtOpen() const { return identityAtOpen_; }
  void Seek(std::int64_t offset);
  // Where the next read or write happens.
  std::int64_t Position() const;

  // Reads up to n bytes; fewer only at the end of the file.
  std::size_t ReadSome(void* data, std::size_t n);
  // Reads up to n bytes from `offset`, leaving the position alone; fewer only at
  // the end of the file.
  std::size_t ReadSomeAt(void* data, std::size_t n, std::int64_t offset);
  // Reads exactly n bytes; a file that ends sooner is an error.
  void ReadExact(void* data, std::size_t n);
  // Reads the file's bytes into `data`, which has room for n + 1, and says
  // whether it held exactly n (false: more or fewer, and what was read is of no
  // use). The read asks for one byte more, so a file of n bytes shows its end
  // without a second read.
  bool ReadIfSize(void* data, std::size_t n);
  // Writes all n bytes; a short write (a full disk) is an error.
  void WriteAll(const void* data, std::size_t n);
  // Counts n bytes that the system wrote into the file for the program (its own
  // copy between files); WriteAll counts its own. Every window's write-out is
  // started when it is full, and the oldest ones waited for when too much is on
  // its way.
  void Wrote(std::int64_t n);
  // Waits until everything written has reached the device; what the device
  // reports then (a pulled stick, a disk found full late) is an error.
  void Flush();
  // Closes and reports a failure that only shows at close time.
  void Close();

  // The system's own handle: a descriptor on POSIX, a HANDLE on Windows.
  std::intptr_t Handle() const { return handle_; }
  const std::string& Path() const { return path_; }

  // Throws FileError naming this file; `error` is a system error code.
  [[noreturn]] void Fail(const char* what, int error) const;
  // The file ended before the bytes its size promised: it changed meanwhile.
  [[noreturn]] void FailShort() const;
  // The file no longer has the `size` it was measured at: it changed meanwhile.
  [[noreturn]] void FailResized(std::int64_t size) const;

 private:
  static constexpr std::intptr_t kNoHandle = -1;  // also Windows' INVALID_HANDLE_VALUE

  // Takes a handle just opened, with what the look at it saw.
  File(std::intptr_t handle, std::string path, std::int64_t size = 0, FileIdentity identity = {})
      : handle_(handle), path_(std::move(path)), sizeAtOpen_(size), identityAtOpen_(identity) {}
  // Closes the handle, without a word when that fails.
  static void Release(std::intptr_t handle);
  // One system read of up to n bytes; fewer at the end of the file, and
  // wherever the system gives fewer.
  std::size_t ReadOnce(void* data, std::size_t n);

  std::intptr_t handle_ = kNoHandle;
  // Called when a window is full.
  void WriteBehind();

  std::string path_;
  std::int64_t sizeAtOpen_ = 0;
  FileIdentity identityAtOpen_;
  // The write-behind: bytes written from the start and where the window being
  // filled began; the windows started and not yet waited for, oldest first, by
  // where each begins (each ends where the next begins, the newest at windowAt).
  // Targets are written front to back, so these are the file's offsets.
  struct WriteOut {
    std::int64_t written = 0;
    std::int64_t windowAt = 0;
    std::int64_t window = WriteBehindWindow;
    std::int64_t mayBeOnItsWay = WriteBehindWindow;
    // Room for every window on its way: what may be on its way is at most eight
    // windows of the largest size, or of any smaller size it shrinks to with them.
    std::array<std::int64_t, 12> started{};
    std::size_t startedCount = 0;
    // Learnt at the first full window: whether the file system writes back on
    // its own (the window's write-out can be started and waited for), or must
    // be asked to flush the file itself every window (FUSE).
    enum Kind : std::uint8_t { Unknown, Behind, FlushEach } kind = Unknown;
  } writeOut_;
};

}  // namespace kolvex
