#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/VolumeFault.h"

// Runs the built kolvex-cli as a separate program, its output caught.

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string cwd;
  // Starts the program with a Ctrl+C already waiting, held back until it listens.
  bool pendingInterrupt = false;
  // Runs it bound by file permissions, as a user is, though the tests run as root.
  bool obeyPermissions = false;
};

// What the program meets besides its arguments; only POSIX systems can set
// them up, so a test that needs one is skipped on Windows.
struct Surroundings {
  // The kernel answers every copy_file_range with this error, as under a
  // sandbox's filter that does not know the call; 0 leaves the call alone.
  int refuseKernelCopy = 0;
  // A file-size limit in bytes, as `ulimit -f` sets it; 0 for none.
  std::uint64_t fileSizeLimit = 0;
  // The language the system's reasons come in (LANGUAGE); English when empty.
  std::string language;
  // A file system the program sees instead of the real one.
  std::optional<FakeVolume> volume;
  // Below this folder files and folders are made as on a file system that
  // folds letter case (CaseFolding); empty for none.
  std::string caseFolding = {};
  // The kernel answers every flush to the device (fdatasync, fsync, syncfs,
  // sync_file_range) with this error, as a pulled or failing stick makes it;
  // 0 leaves them alone.
  int failFlushes = 0;
  // A limit on open files, as `ulimit -n` sets it; 0 for none.
  int openFilesLimit = 0;
  // How many threads the system starts before it refuses every further one,
  // as at a low `ulimit -v`; -1 for no limit.
  int threadsStarted = -1;
  // Every allocation of at least this many bytes fails, as when memory runs
  // short; 0 for none.
  std::size_t failAllocationsFrom = 0;
};

// The arguments are UTF-8, as the program's own words.
CliRun RunCli(const std::vector<std::string>& args, const RunOptions& options = {},
              const Surroundings& surroundings = {});
