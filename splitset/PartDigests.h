#pragma once

#include "core/BlockCopy.h"
#include "core/DigestThread.h"
#include "core/Sha256.h"
#include "splitset/PartFormat.h"

namespace kolvex {

// The two digests a split makes, or a join checks, while the buffer's copies
// move the bytes: the part in hand's, its header included, and the whole
// file's, hashed on threads of their own. Made only where a checksum is wanted:
// the crypto library's start alone costs milliseconds. The buffer passes its
// bytes here while this lives and is left as it was found.
class PartDigests {
 public:
  explicit PartDigests(CopyBuffer& buffer) : buffer_(buffer) { buffer_.digests = &thread_; }
  ~PartDigests() { buffer_.digests = nullptr; }
  PartDigests(const PartDigests&) = delete;
  PartDigests& operator=(const PartDigests&) = delete;

  // A part begins with its header, which the part's own digest covers.
  void BeginPart(const PartHeader& header) {
    part_.Update(header.data(), header.size());
    thread_.Into(&part_, &whole_);
  }
  Sha256Digest EndPart() { return part_.Finish(); }
  Sha256Digest Whole() { return whole_.Finish(); }

 private:
  CopyBuffer& buffer_;
  Sha256 whole_;
  Sha256 part_;
  DigestThread thread_;  // last: it ends before the digests it hashes into
};

}  // namespace kolvex
