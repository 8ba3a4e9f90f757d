#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archive/RecordReader.h"

namespace kolvex::fuzz {

// An archive's bytes held in memory, read by the record reader as it reads an
// archive's file: no file is written, so a target reaches far more inputs.
class ArchiveInMemory final : public ArchiveBytes {
 public:
  explicit ArchiveInMemory(std::string_view bytes) : bytes_(bytes) {}

  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  const char* At(std::int64_t offset, std::size_t n) override {
    if (offset < 0 || offset > Size() || n > bytes_.size() - static_cast<std::size_t>(offset)) {
      return nullptr;
    }
    return bytes_.data() + offset;
  }

 private:
  std::string_view bytes_;
};

}  // namespace kolvex::fuzz
