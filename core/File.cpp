#include "core/File.h"

#include <utility>

namespace kolvex {

namespace {

std::string FileErrorText(const char* what, const std::string& path, const std::string& reason) {
  return std::string(what) + " «" + path + "»: " + reason;
}

}  // namespace

void ThrowFileError(const char* what, const std::string& path, int error) {
  const std::string text = FileErrorText(what, path, SystemReason(error));
  if (IsNameTaken(error)) throw NameTakenError(text);
  throw FileError(text);
}

void ThrowFileError(const char* what, const std::string& path, const std::string& reason) {
  throw FileError(FileErrorText(what, path, reason));
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      sizeAtOpen_(other.sizeAtOpen_),
      identityAtOpen_(other.identityAtOpen_),
      writeOut_(other.writeOut_) {}

File& File::operator=(File&& other) noexcept {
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
  throw FileError("Файл «" + path_ + "» короче, чем ожидалось: он изменился во время работы");
}

void File::FailResized(std::int64_t size) const {
  throw FileError("Файл «" + path_ + "» изменился во время работы: его размер уже не " +
                  std::to_string(size) + " байт");
}

void File::Wrote(std::int64_t n) {
  writeOut_.written += n;
  if (writeOut_.written - writeOut_.windowAt >= writeOut_.window) WriteBehind();
}

void File::ReadExact(void* data, std::size_t n) {
  if (ReadSome(data, n) != n) {
    FailShort();
  }
}

}  // namespace kolvex
