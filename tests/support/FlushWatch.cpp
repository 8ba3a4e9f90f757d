/*
 * Stands in for the system's flush calls: each definition turns its descriptor into a path, hands
 * it to Note, and goes on to the kernel only when Note returns 0. The notes and the planned
 * failure sit in one heap-held Watch, made and deleted by FlushWatch, so watches must not overlap.
 * With no watch alive, the flushes pass through unnoted.
 */
#include "support/FlushWatch.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

namespace {

struct Watch {
  std::vector<FlushWatch::Call> calls;
  std::optional<FlushWatch::Call::Kind> failKind;
  std::string failPath;
  int error = 0;
};
Watch* watch = nullptr;

// Notes the call; -1 with errno set when it is to fail, else 0 to go on.
int Note(FlushWatch::Call call) {
  if (watch == nullptr) return 0;
  // Until Fail is called failKind is empty and equals no kind, so nothing fails. This is worked
  // out before the push, which moves the path away.
  const bool fails = watch->failKind == call.kind && call.path == watch->failPath;
  // A call about to fail is noted as well, so the list shows attempts, not successes.
  watch->calls.push_back(std::move(call));
  if (!fails) return 0;
  errno = watch->error;
  return -1;
}

}  // namespace

std::string PathOfDescriptor(int fd) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link, sizeof link);
  // readlink adds no terminating zero, so the length has to come from n.
  return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

FlushWatch::FlushWatch() {
  watch = new Watch;
}

FlushWatch::~FlushWatch() {
  delete watch;
  watch = nullptr;
}

void FlushWatch::Fail(Call::Kind kind, std::string path, int error) {
  // A second Fail replaces the first: one kind on one path fails at a time.
  watch->failKind = kind;
  watch->failPath = std::move(path);
  watch->error = error;
}

const std::vector<FlushWatch::Call>& FlushWatch::Calls() const {
  return watch->calls;
}

std::vector<FlushWatch::Call> FlushWatch::CallsOn(Call::Kind kind, const std::string& path) const {
  std::vector<Call> found;
  for (const Call& call : watch->calls) {
    if (call.kind == kind && call.path == path) found.push_back(call);
  }
  return found;
}

extern "C" {

int fdatasync(int fd) {
  if (Note({FlushWatch::Call::Data, PathOfDescriptor(fd)}) != 0) return -1;
  // A raw system call, since fdatasync by name would come back into this definition.
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

int fsync(int fd) {
  if (Note({FlushWatch::Call::Folder, PathOfDescriptor(fd)}) != 0) return -1;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

int syncfs(int fd) {
  if (Note({FlushWatch::Call::FileSystem, PathOfDescriptor(fd)}) != 0) return -1;
  return static_cast<int>(::syscall(SYS_syncfs, fd));
}

int sync_file_range(int fd, off64_t from, off64_t length, unsigned int flags) {
  const bool waits = (flags & SYNC_FILE_RANGE_WAIT_AFTER) != 0;
  // The range is noted by its end, not its length: from 4096 with length 8192 gives 4096 to 12288.
  if (Note({FlushWatch::Call::WriteOut, PathOfDescriptor(fd), from, from + length, waits}) != 0)
    return -1;
  return static_cast<int>(::syscall(SYS_sync_file_range, fd, from, length, flags));
}

}  // extern "C"
