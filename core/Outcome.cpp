/*
 * Builds a fault's text in one left-to-right pass over its pattern, matching places to values by
 * order alone, while the caller's functions decide how paths and texts look.
 */
#include "core/Outcome.h"

#include "core/Text.h"

namespace kolvex {

std::string PhrasedText(const Fault& fault,
                        const std::function<std::string(const std::string&)>& quoted,
                        const std::function<std::string(const std::string&)>& shown) {
  std::string text;
  std::size_t from = 0;
  for (const FaultValue& value : fault.values) {
    const std::size_t place = fault.pattern.find("{}", from);
    // Values beyond the last place are dropped.
    if (place == std::string::npos) break;
    text.append(fault.pattern, from, place - from);
    switch (value.kind) {
      case FaultValue::Path:
        text += quoted(value.text);
        break;
      case FaultValue::Text:
        text += shown(value.text);
        break;
      case FaultValue::Size:
        text += ReadableSize(value.number);
        break;
      case FaultValue::Number:
        text += std::to_string(value.number);
        break;
      case FaultValue::Reason:
        text += SystemReason(static_cast<int>(value.number));
        break;
    }
    // Only the pattern is searched, so a "{}" inside a path stays as it is; for "a {} b", place 2
    // gives from 4.
    from = place + 2;
  }
  // Places left without a value keep their "{}".
  text.append(fault.pattern, from);
  return text;
}

std::string PhrasedText(const Fault& fault) {
  return PhrasedText(fault, PlainQuoted, [](const std::string& text) { return text; });
}

}  // namespace kolvex
