/*
 * Words file failures, throws them as exceptions, and keeps the ownership and byte counts of open
 * files. A failing method fills a FileFault, and FileError keeps it beside the finished text, so
 * that a front end can word the same fault anew with its own quoting. A File owns its handle
 * alone, and moving it hands the handle over.
 */
#include "core/File.h"

#include <utility>

namespace kolvex {

std::string PlainQuoted(const std::string& path) {
  return "«" + path + "»";
}

std::string FileFaultText(const FileFault& fault,
                          const std::function<std::string(const std::string&)>& quoted) {
  std::string text;
  switch (fault.shape) {
    case FileFault::WithReason:
      // A fixed reason wins; without one, the error code is put into words.
      text = std::string(fault.phrase) + " " + quoted(fault.path) + ": " +
             (fault.reason != nullptr ? std::string(fault.reason) : SystemReason(fault.error));
      break;
    case FileFault::EndedShort:
      text = "Файл " + quoted(fault.path) + " короче, чем ожидалось: он изменился во время работы";
      break;
    case FileFault::Resized:
      text = "Файл " + quoted(fault.path) + " изменился во время работы: его размер уже не " +
             std::to_string(fault.size) + " байт";
      break;
    case FileFault::Replaced:
      text = "Файл " + quoted(fault.path) +
             " изменился во время работы: на его месте теперь другой файл";
      break;
    case FileFault::CopyFailed:
      text = "Ошибка копирования из файла " + quoted(fault.path) + " в файл " +
             quoted(fault.otherPath) + ": " + SystemReason(fault.error);
      break;
    case FileFault::Removed:
      text = std::string(fault.phrase) + ": " + quoted(fault.path);
      break;
    case FileFault::ChecksumsTooLarge:
      text = "Файл контрольных сумм " + quoted(fault.path) + " слишком велик: больше 16 МиБ";
      break;
    case FileFault::ChecksumsDamaged:
      // For this shape `size` carries a line number, not a count of bytes.
      text = "Файл контрольных сумм " + quoted(fault.path) + " повреждён: строка " +
             std::to_string(fault.size) + " не в формате sha256sum";
      break;
  }
  // Notes are faults themselves and are worded by the same call, with the same quoting, after the
  // main text.
  for (const FileFault& note : fault.notes) text += "\n" + FileFaultText(note, quoted);
  return text;
}

std::string FileFaultText(const FileFault& fault) {
  return FileFaultText(fault, PlainQuoted);
}

// The base class is initialised first, so the text is made from `fault` before its contents are
// moved away.
FileError::FileError(FileFault fault)
    : std::runtime_error(FileFaultText(fault, PlainQuoted)), fault_(std::move(fault)) {}

void ThrowFileError(const char* what, const std::string& path, int error) {
  FileFault fault{.phrase = what, .path = path, .error = error};
  // NameTakenError derives from FileError, so handlers of the general error catch it too, and only
  // callers that care about a taken name need to tell it apart.
  if (IsNameTaken(error)) throw NameTakenError(std::move(fault));
  throw FileError(std::move(fault));
}

void ThrowFileError(const char* what, const std::string& path, const char* reason) {
  throw FileError(FileFault{.phrase = what, .path = path, .reason = reason});
}

// The source is left with kNoHandle, so its destructor does not close the handle that now belongs
// here.
File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      sizeAtOpen_(other.sizeAtOpen_),
      identityAtOpen_(other.identityAtOpen_),
      writeOut_(other.writeOut_) {}

File& File::operator=(File&& other) noexcept {
  // Moving a file onto itself would otherwise close the very handle it is to keep.
  if (this != &other) {
    if (handle_ != kNoHandle) Release(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
    sizeAtOpen_ = other.sizeAtOpen_;
    identityAtOpen_ = other.identityAtOpen_;
    writeOut_ = other.writeOut_;
  }
  return *this;
}

File::~File() {
  if (handle_ != kNoHandle) Release(handle_);
}

void File::Fail(const char* what, int error) const {
  ThrowFileError(what, path_, error);
}

void File::FailShort() const {
  throw FileError(FileFault{.shape = FileFault::EndedShort, .path = path_});
}

void File::FailResized(std::int64_t size) const {
  throw FileError(FileFault{.shape = FileFault::Resized, .path = path_, .size = size});
}

void File::Wrote(std::int64_t n) {
  writeOut_.written += n;
  // With a window of 8 MiB begun at 16 MiB, nothing happens at 20 MiB written, and WriteBehind is
  // called once 24 MiB is reached.
  if (writeOut_.written - writeOut_.windowAt >= writeOut_.window) WriteBehind();
}

void File::ReadExact(void* data, std::size_t n) {
  // ReadSome gives fewer bytes only at the end of the file, so a short count means that the file
  // ended early.
  if (ReadSome(data, n) != n) {
    FailShort();
  }
}

bool File::ReadIfSize(void* data, std::size_t n) {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = ReadOnce(bytes, n + 1);
  // Fewer than n: the system gave less at once than there is, or the file is
  // shorter; only reading on tells which.
  if (got < n) got += ReadSome(bytes + got, n + 1 - got);
  return got == n;
}

}  // namespace kolvex
