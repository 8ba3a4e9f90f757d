#pragma once

#include <string>

#include "core/Outcome.h"

// What a fault says before any path the front ends add to it: its fixed phrase,
// or the whole sentence, a file's failure worded with its paths as they are.
inline std::string PhraseOf(const kolvex::Fault& fault) {
  switch (fault.what) {
    case kolvex::Fault::Phrased:
      return kolvex::PhrasedText(fault);
    case kolvex::Fault::FileFailed:
      return kolvex::FileFaultText(fault.file);
    case kolvex::Fault::NameTaken:
      return kolvex::NameTakenText;
    case kolvex::Fault::NoSuchFile:
      return kolvex::NoSuchFileText({});
    default:
      return fault.phrase;
  }
}
