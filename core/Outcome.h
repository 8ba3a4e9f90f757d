#pragma once

#include <new>
#include <string>
#include <utility>

#include "core/File.h"

namespace kolvex {

// How a command's flow ended, the same for every command and every front end:
// the window shows it with a message box or an error report, the command line
// with a text and an exit code.
struct Outcome {
  enum Kind {
    Done,       // ran to its end
    Stopped,    // the user stopped the copy; what was written stays, or the text
                // says why it went
    Cancelled,  // a question went unanswered, or its answer was gone: ends silently
    Refused,    // an expected refusal, with its one fixed text
    Damaged,    // the input was damaged part way; the text says where and what stays
    Failed,     // the system failed; the text names the file and the reason
  };
  Kind kind = Done;
  std::string text;
};

// A command that the system had too little memory for fails with this text.
inline constexpr const char* OutOfMemoryText = "Недостаточно памяти";

// Runs a command's flow and gives how it ended: a file error, or too little
// memory, ends it as Failed with its text, whichever command it was.
template <typename Flow>
Outcome OutcomeOf(Flow&& flow) {
  try {
    return std::forward<Flow>(flow)();
  } catch (const FileError& error) {
    return {Outcome::Failed, error.what()};
  } catch (const std::bad_alloc&) {
    return {Outcome::Failed, OutOfMemoryText};
  }
}

// The command line's refusal of a file it was given that is not there.
inline std::string NoSuchFileText(const std::string& path) {
  return "Нет такого файла: " + path;
}

}  // namespace kolvex
