#pragma once

#include <string>

#include "core/Outcome.h"

namespace kolvex::cli {

// What went wrong, worded as the command line says it: every path named, on a
// line of its own or in quotes where the sentence weaves it in, its control
// characters shown as "?".
std::string FaultSentence(const Fault& fault);
// A file's failure alone, worded the same way.
std::string FileFaultSentence(const FileFault& fault);
// A path inside a sentence, in quotes.
std::string QuotedPath(const std::string& path);

// How to join a part whose name lost its digit: by naming every part.
inline constexpr const char* RenamedPartCliHint = "Укажите все части с --manual";

}  // namespace kolvex::cli
