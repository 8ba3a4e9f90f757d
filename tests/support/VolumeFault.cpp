/*
 * Makes a folder look as if it lay on a different file system. The definitions of statfs, fstatfs,
 * statvfs and fstatvfs at the end ask the kernel first; the path or descriptor asked about is then
 * resolved, FakeFor picks the fake that covers it, and Apply rewrites the fields that fake sets.
 * VolumeFault objects push and pop fakes on one shared stack, so they must end in the reverse
 * order of their making. A fake can also travel as text, written by VolumeFaultValue and read back
 * by ParseVolumeFaultValue.
 */
#include "support/VolumeFault.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Made on first use and never freed: a preloaded library arms its fake before
// anything else of it is set up, and the program may look at a file system
// while it ends.
std::vector<FakeVolume>& Armed() {
  static auto* armed = new std::vector<FakeVolume>;
  return *armed;
}

// The path with links and "." and ".." resolved; empty when it is not there.
std::string Resolved(const char* path) {
  char resolved[PATH_MAX];
  return ::realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string PathOfDescriptor(int fd) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), link, sizeof link);
  return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

const FakeVolume* FakeFor(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::vector<FakeVolume>& armed = Armed();
  // Newest first, so a later fake hides an earlier one that covers the same path.
  for (auto fake = armed.rbegin(); fake != armed.rend(); ++fake) {
    const std::string& folder = fake->folder;
    // The match must end at a path boundary: /mnt/a covers /mnt/a and /mnt/a/x but not /mnt/ab.
    // The root needs its own test because its slash is already part of the prefix.
    if (path.compare(0, folder.size(), folder) == 0 &&
        (path.size() == folder.size() || path[folder.size()] == '/' || folder == "/")) {
      return &*fake;
    }
  }
  return nullptr;
}

using Count = decltype(statfs::f_blocks);

Count Rescaled(Count count, std::int64_t from, std::int64_t to) {
  // Multiplies before dividing to keep precision, in 128 bits so the product cannot overflow. 1000
  // blocks of 4096 become 4000 of 1024, or 62 of 65536, rounded down.
  return static_cast<Count>(static_cast<unsigned __int128>(count) *
                            static_cast<std::uint64_t>(from) / static_cast<std::uint64_t>(to));
}

void Apply(const FakeVolume* fake, struct statfs& fs) {
  if (fake == nullptr) return;
  if (fake->magic) fs.f_type = static_cast<decltype(fs.f_type)>(*fake->magic);
  // Block counts are in units of f_frsize; f_bsize serves where that is zero.
  std::int64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  // The unit comes before the free space, which is divided by the new unit below: 1000000 free
  // bytes in units of 4096 are 244 blocks.
  if (fake->unit) {
    fs.f_blocks = Rescaled(fs.f_blocks, unit, *fake->unit);
    fs.f_bfree = Rescaled(fs.f_bfree, unit, *fake->unit);
    fs.f_bavail = Rescaled(fs.f_bavail, unit, *fake->unit);
    unit = *fake->unit;
    fs.f_bsize = fs.f_frsize = static_cast<decltype(fs.f_bsize)>(unit);
  }
  if (fake->freeBytes) {
    fs.f_bavail = fs.f_bfree = static_cast<Count>(*fake->freeBytes / unit);
    // Raises the total when needed, so that no more is free than the volume holds.
    if (fs.f_blocks < fs.f_bfree) fs.f_blocks = fs.f_bfree;
  }
}

// What the C library makes of the system's statfs for statvfs.
void ToStatvfs(const struct statfs& fs, struct statvfs& out) {
  constexpr unsigned long kValid = 0x0020;  // the system sets f_flags, and says so
  out = {};
  out.f_bsize = fs.f_bsize;
  out.f_frsize = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  out.f_blocks = fs.f_blocks;
  out.f_bfree = fs.f_bfree;
  out.f_bavail = fs.f_bavail;
  out.f_files = fs.f_files;
  out.f_ffree = fs.f_ffree;
  // statfs has no separate count of files open to ordinary users, so the free count fills both
  // fields.
  out.f_favail = fs.f_ffree;
  // The two structures hold the id in different types, so its bytes are copied, no more than the
  // smaller one has.
  std::memcpy(&out.f_fsid, &fs.f_fsid, std::min(sizeof out.f_fsid, sizeof fs.f_fsid));
  out.f_flag = static_cast<unsigned long>(fs.f_flags) & ~kValid;
  out.f_namemax = static_cast<unsigned long>(fs.f_namelen);
}

int PathStatfs(const char* path, struct statfs* buf) {
  // A raw system call, since statfs by name would come back to the definition below.
  const int result = static_cast<int>(::syscall(SYS_statfs, path, buf));
  if (result == 0) Apply(FakeFor(Resolved(path)), *buf);
  return result;
}

int DescriptorStatfs(int fd, struct statfs* buf) {
  const int result = static_cast<int>(::syscall(SYS_fstatfs, fd, buf));
  if (result == 0) Apply(FakeFor(PathOfDescriptor(fd)), *buf);
  return result;
}

}  // namespace

VolumeFault::VolumeFault(FakeVolume fake) {
  // Looked-up paths have their links resolved, so a folder given through a link would match
  // nothing unless resolved here too. One that does not exist keeps its given spelling.
  const std::string resolved = Resolved(fake.folder.c_str());
  if (!resolved.empty()) fake.folder = resolved;
  Armed().push_back(std::move(fake));
}

VolumeFault::~VolumeFault() {
  // Removes the newest fake, whichever object is ending.
  Armed().pop_back();
}

std::string VolumeFaultValue(const FakeVolume& fake) {
  // An unset field becomes empty text but keeps its semicolon: magic 5, no free bytes, unit 4096
  // and folder /data give "5;;4096;/data".
  auto field = [](const auto& value) { return value ? std::to_string(*value) : std::string(); };
  return field(fake.magic) + ";" + field(fake.freeBytes) + ";" + field(fake.unit) + ";" +
         fake.folder;
}

std::optional<FakeVolume> ParseVolumeFaultValue(const std::string& value) {
  FakeVolume fake;
  std::size_t at = 0;
  // The null entry stands for the magic, which comes first and is converted to long, apart from
  // the two 64-bit fields.
  for (std::optional<std::int64_t>* field :
       {static_cast<std::optional<std::int64_t>*>(nullptr), &fake.freeBytes, &fake.unit}) {
    const std::size_t end = value.find(';', at);
    // Each of the three fields must end in a semicolon, so a bare "/data" gives no fake at all.
    if (end == std::string::npos) return std::nullopt;
    const std::string text = value.substr(at, end - at);
    at = end + 1;
    if (text.empty()) continue;
    char* rest = nullptr;
    // Base 0 also takes hexadecimal with 0x, and reads a leading 0 as octal.
    const long long number = std::strtoll(text.c_str(), &rest, 0);
    if (*rest != '\0') return std::nullopt;
    if (field == nullptr) {
      fake.magic = static_cast<long>(number);
    } else {
      *field = number;
    }
  }
  // The folder is all that remains, so it may contain semicolons itself.
  fake.folder = value.substr(at);
  return fake;
}

// The program's own calls resolve to these definitions before the system
// library's (and before AddressSanitizer's, which wraps the library's); a
// preloaded library's come before both.
extern "C" {

int statfs(const char* path, struct statfs* buf) {
  return PathStatfs(path, buf);
}

int fstatfs(int fd, struct statfs* buf) {
  return DescriptorStatfs(fd, buf);
}

int statvfs(const char* path, struct statvfs* buf) {
  struct statfs fs {};
  const int result = PathStatfs(path, &fs);
  if (result == 0) ToStatvfs(fs, *buf);
  return result;
}

int fstatvfs(int fd, struct statvfs* buf) {
  struct statfs fs {};
  const int result = DescriptorStatfs(fd, &fs);
  if (result == 0) ToStatvfs(fs, *buf);
  return result;
}

// On 64-bit systems the 64-bit names take the same structures.
static_assert(sizeof(struct statfs) == sizeof(struct statfs64));
// The casts below depend on both checks: where the sizes differ, the build stops here instead of
// filling a buffer of the wrong shape.
static_assert(sizeof(struct statvfs) == sizeof(struct statvfs64));

int statfs64(const char* path, struct statfs64* buf) {
  return statfs(path, reinterpret_cast<struct statfs*>(buf));
}

int fstatfs64(int fd, struct statfs64* buf) {
  return fstatfs(fd, reinterpret_cast<struct statfs*>(buf));
}

int statvfs64(const char* path, struct statvfs64* buf) {
  return statvfs(path, reinterpret_cast<struct statvfs*>(buf));
}

int fstatvfs64(int fd, struct statvfs64* buf) {
  return fstatvfs(fd, reinterpret_cast<struct statvfs*>(buf));
}

}  // extern "C"
