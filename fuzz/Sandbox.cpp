#include "fuzz/Sandbox.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fuzz/Utf8.h"

namespace kolvex::fuzz {

namespace fs = std::filesystem;

void Broken(std::string_view rule, std::string_view detail) {
  std::fprintf(stderr, "\n*** %.*s\n", static_cast<int>(rule.size()), rule.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::fflush(stderr);
  std::abort();
}

std::string Shown(std::string_view bytes) {
  std::string shown;
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Step step = NextUtf8(bytes, at);
    if (step.valid && step.codePoint >= 0x20 && (step.codePoint < 0x7F || step.codePoint > 0x9F)) {
      shown += bytes.substr(at, step.length);
      at += step.length;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(bytes[at]));
    shown += escaped;
    ++at;
  }
  return shown;
}

namespace detail {

// Standard output goes to a file without a name for the whole run.
int CaptureFile() {
  static const int fd = [] {
    std::fflush(stdout);
    const int memory = memfd_create("stdout", 0);
    if (memory < 0 || dup2(memory, STDOUT_FILENO) < 0) Broken("the fuzzer cannot catch stdout");
    return memory;
  }();
  return fd;
}

void StartCapture() {
  std::fflush(stdout);
  if (ftruncate(CaptureFile(), 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) {
    Broken("the fuzzer cannot empty its stdout file");
  }
}

std::string EndCapture() {
  std::fflush(stdout);
  const off_t size = lseek(STDOUT_FILENO, 0, SEEK_CUR);
  std::string printed(static_cast<std::size_t>(size), '\0');
  if (size < 0 || pread(CaptureFile(), printed.data(), printed.size(), 0) != size) {
    Broken("the fuzzer cannot read its stdout file");
  }
  return printed;
}

}  // namespace detail

namespace {

// The folder sandboxes are made in, cleared of those whose fuzzer is gone.
std::string SandboxBase(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  // A memory-backed folder spares the disk the millions of small files a run makes.
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp ? tmp : "/tmp";
  // A run that crashed left its sandbox; the fuzzer then stops, so a later run clears it.
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(base, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const int owner = std::atoi(name.c_str() + prefix.size());
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
  }
  return base;
}

const char kSandboxPrefix[] = "kolvex-fuzz-";

}  // namespace

Sandbox::Sandbox()
    : root_(SandboxBase(kSandboxPrefix), kSandboxPrefix + std::to_string(getpid()) + "-") {
  // Things beside the work folder: any change to them is a write outside it.
  fs::create_directories(Root() + "/around/folder");
  WriteFile(Root() + "/around/file.txt", "not to be touched");
  WriteFile(Root() + "/around/folder/inner.txt", "not to be touched either");
  fs::create_directory(Work());
}

void Sandbox::ClearWork() const {
  std::error_code error;
  // The folder itself stays: it may be the current folder of the process.
  for (const fs::directory_entry& entry : fs::directory_iterator(Work())) {
    fs::remove_all(entry.path(), error);
    if (error) Broken("the fuzzer cannot clear its work folder", error.message());
  }
}

}  // namespace kolvex::fuzz
