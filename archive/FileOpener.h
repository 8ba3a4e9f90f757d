#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "archive/EntryList.h"
#include "core/File.h"

namespace kolvex {

// Opens the files of an entry list on a thread of its own, in list order and a
// few dozen ahead of the one writing the archive: finding and opening a small
// file costs about as much as copying it, and the two then overlap. The writer
// takes them strictly in order; a file that could not be opened is reported
// when its turn comes, so the archive up to it is the one a run without the
// failure writes. Only descriptors wait here, never data: as many as the
// process may still open, and none when it may open few or the system cannot
// start the thread; the writer then opens each file itself.
class OpenedFolder;

class FileOpener {
 public:
  explicit FileOpener(const EntryList& list);
  // Stops the thread, whatever it is doing, and closes what it opened and
  // nobody took.
  ~FileOpener();
  FileOpener(const FileOpener&) = delete;
  FileOpener& operator=(const FileOpener&) = delete;

  // The next file entry's file, opened, with its size seen at open, or for a
  // small file at the listing (its read checks it); throws what opening it threw. It stays open
  // until the next call: the opener's thread closes it then, beside its opens, so the writer spends
  // no time on closing.
  File& Next();

 private:
  struct Opened {
    std::optional<File> file;
    std::exception_ptr failure;
  };

  // The next file, opened in the writer's thread when there is no opener's.
  File& OpenHere();
  void Run();
  // False when the writer has gone and nothing more is wanted. `last`: no
  // file follows.
  bool Put(Opened opened, bool last);
  // Places neither waiting nor in the writer's hands; under the lock.
  std::size_t Room() const;

  const EntryList& list_;
  std::mutex mutex_;
  std::condition_variable filled_;   // the writer waits for a file
  std::condition_variable emptied_;  // the opener waits for room
  std::vector<Opened> ring_;
  // The files opened and not yet taken start at first_, after the one in the
  // writer's hands, when there is one.
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool inHand_ = false;
  bool writerWaits_ = false;
  bool openerWaits_ = false;
  bool quit_ = false;
  // The opener's own: where the next file goes, and how many places it knows
  // to be free.
  std::size_t next_ = 0;
  std::size_t room_ = 0;
  // Whichever thread opens the files finds them from here.
  std::unique_ptr<OpenedFolder> folder_;
  // The writer's own, without an opener's thread: the next entry to look at
  // and the file in its hands.
  std::size_t entry_ = 0;
  std::optional<File> here_;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace kolvex
