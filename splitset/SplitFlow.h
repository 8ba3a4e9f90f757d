#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/BlockCopy.h"
#include "core/Outcome.h"
#include "splitset/SplitEngine.h"

namespace kolvex {

// What the split asks its front end, in this order.
class SplitQuestions {
 public:
  virtual ~SplitQuestions() = default;
  // The file to split; nothing when none is given.
  virtual std::optional<std::string> Source() = 0;
  // The parts' base name, `offered` being the source's name less its extension.
  virtual std::optional<std::string> BaseName(const std::string& offered) = 0;
  // How a source of `size` bytes is cut; nothing when no plan is chosen.
  virtual std::optional<SplitPlan> Plan(std::int64_t size) = 0;
  // The copy begins: the gauge that shows it and can stop it.
  virtual Gauge& Copying(const SplitSource& source) = 0;
};

struct SplitOptions {
  // A source that is not there is refused by name (the command line), not
  // passed over in silence (the window, whose user just chose it).
  bool refuseMissingSource = false;
  // The set's checksum file is written too, after every part is on the device;
  // its name is refused as a part's is.
  bool checksum = false;
};

// The split: part 1's name free and the source big enough (PrepareSplit), a
// plan that writes every part, every part's name free, the parts fitting in
// their folder's file system (CheckPartsFit), then the parts. A plan
// that would leave a part empty ends it silently. A file error ends it as
// Failed; the parts written before stay, the one in hand is removed.
Outcome RunSplit(SplitQuestions& questions, const SplitOptions& options = {});

}  // namespace kolvex
