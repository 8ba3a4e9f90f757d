#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Folder.h"

namespace kolvex {

// The sizes of the files a folder listing named as regular files, where the
// listing does not tell them (POSIX), looked up on a thread of its own while
// the listing goes on: a look per file costs about as much as the listing
// itself, and on two cores the two overlap. Each folder handed over stays open
// (the lister's own descriptor, shared) until its files are looked at from it,
// never by their whole paths. When many folders wait already, or without a
// thread to spare, the lister looks at a folder's files itself as it hands
// them over, and it joins in once it is done.
class SizeLooks {
 public:
  // A file to look at: its entry in the list, and its name in its folder.
  struct File {
    std::uint64_t entry;
    std::string name;
  };
  // What a look found: the file's size, or -1 where no regular file was there
  // (gone, or something else in its place since it was listed).
  struct Size {
    std::uint64_t entry;
    std::int64_t size;
  };

  SizeLooks() = default;
  // Stops the thread, whatever it is doing.
  ~SizeLooks();
  SizeLooks(const SizeLooks&) = delete;
  SizeLooks& operator=(const SizeLooks&) = delete;

  // The files `files` in the folder `folder`, just listed, to be looked at.
  void Hand(std::shared_ptr<const kolvex::Folder> folder, std::vector<File> files);
  // Every size handed over, once all are looked at; throws what a look threw.
  std::vector<Size> Finish();

 private:
  struct Folder {
    std::shared_ptr<const kolvex::Folder> open;
    std::vector<File> files;
  };
  using Batch = std::vector<Folder>;

  // Whether one more folder may be held open for the thread.
  bool MayHold();
  void Run();
  // Looks at `files` in `folder`, adding to `found`.
  static void Look(const kolvex::Folder& folder, const std::vector<File>& files,
                   std::vector<Size>& found);
  static void Look(const Batch& batch, std::vector<Size>& found);

  // The lister's own: folders not handed over yet, and their files' count.
  Batch batch_;
  std::size_t batchFiles_ = 0;
  std::mutex mutex_;
  std::condition_variable handed_;  // the thread waits for a batch
  std::deque<Batch> waiting_;
  std::size_t waitingFolders_ = 0;          // held open in waiting_'s batches
  std::optional<std::size_t> mostFolders_;  // that may be held open at once, once measured
  bool threadWaits_ = false;
  bool finishing_ = false;
  bool quit_ = false;
  std::exception_ptr failure_;
  std::vector<Size> found_;      // the thread's own until it has ended
  std::vector<Size> foundHere_;  // the lister's own
  // The thread starts with the first batch handed over: a listing that tells
  // sizes, or is not asked for them, or names few files, needs none.
  bool started_ = false;
  std::thread thread_;
};

}  // namespace kolvex
