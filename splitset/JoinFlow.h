#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/BlockCopy.h"
#include "core/Outcome.h"
#include "splitset/Messages.h"
#include "splitset/PartChecks.h"
#include "splitset/PartFormat.h"

namespace kolvex {

// What the join asks its front end.
class JoinQuestions {
 public:
  virtual ~JoinQuestions() = default;
  // The part the join starts from; nothing when none is given. One that is not
  // there (any more) ends the join silently.
  virtual std::optional<std::string> FirstPart() = 0;
  // The joined file's path for the set `firstPart` (whose header is given)
  // belongs to; nothing when none is given.
  virtual std::optional<std::string> Output(const std::string& firstPart,
                                            const PartHeader& header) = 0;
  // The manual join: the paths of parts 1 to the count, in number order, of the
  // set that `firstPart` (whose header is given) belongs to; nothing when the
  // user gave up.
  virtual std::optional<std::vector<std::string>> PartsByHand(const std::string& firstPart,
                                                              const PartHeader& header) = 0;
  // The copy of `parts`, held open since they were judged, begins: the gauge
  // that shows it and can stop it.
  virtual Gauge& Copying(std::span<const PartLook> parts) = 0;
};

struct JoinOptions {
  // The other parts found by their names, or gathered by hand.
  bool automatic = true;
  // The command line's stricter choices: the whole set is gathered and judged
  // (a part of another set included) before the output is named, so that a
  // script never finds an empty or half-joined file after a refusal, and a
  // folder takes the output's name as a file does.
  bool judgeSetBeforeOutput = false;
};

// The join: the first part and its header, its checks, the output's name free,
// the other parts found and the set judged (in the order the options give),
// the joined file fitting in its folder's file system, then each part's data
// appended after its set tag is compared. A file error ends it as Failed.
Outcome RunJoin(JoinQuestions& questions, const JoinOptions& options = {});

}  // namespace kolvex
