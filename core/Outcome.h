#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/File.h"

namespace kolvex {

// A value a fault's phrase holds a place for: the front end shows it its way.
struct FaultValue {
  enum Kind : std::uint8_t {
    Path,    // `text`, a path: in quotes, as the front end shows paths
    Text,    // `text`, a name or a word the system gave, as the front end shows it
    Size,    // `number` bytes, in units users read
    Number,  // `number`, a count, an offset or a record's number, in digits
    Reason,  // `number`, a system error code: the system's reason
  };
  Kind kind = Text;
  std::string text{};
  std::int64_t number = 0;
};

inline FaultValue PathValue(std::string path) {
  return {.kind = FaultValue::Path, .text = std::move(path)};
}
inline FaultValue TextValue(std::string text) {
  return {.kind = FaultValue::Text, .text = std::move(text)};
}
inline FaultValue SizeValue(std::int64_t bytes) {
  return {.kind = FaultValue::Size, .number = bytes};
}
inline FaultValue NumberValue(std::int64_t number) {
  return {.kind = FaultValue::Number, .number = number};
}
inline FaultValue ReasonValue(int error) {
  return {.kind = FaultValue::Reason, .number = error};
}

// What went wrong, as data: the engine says what happened and which file it
// concerns; each front end words it, showing the path its own way and breaking
// lines its own way.
struct Fault {
  enum What : std::uint8_t {
    None,
    // `pattern`, fixed text with a place "{}" for each of `values`, in order:
    // a check whose text weaves in paths, sizes and names.
    Phrased,
    // A file or folder failed, or was found changed: `file` says how.
    FileFailed,
    // `path`, named on the command line, is not there.
    NoSuchFile,
    // `path` is in the way of a file the command would make.
    NameTaken,
    // `phrase` about `path`, a name the user gave: the window's user has just
    // chosen it, the command line names it.
    AboutGivenPath,
    // The first part's name no longer carries its digit: `phrase` about
    // `path`, then how to gather the parts by hand instead.
    RenamedPart,
    // `phrase` about `path`, a part of the set; alone when no one part is to blame.
    AboutPart,
    // Bytes other than those a checksum file recorded: `phrase`, `path` when
    // one part differs, then what became of the joined file in `file`.
    Differs,
  };
  What what = None;
  const char* phrase = "";
  std::string path{};
  std::string pattern{};
  std::vector<FaultValue> values{};
  FileFault file{};

  // Adds `more` to the pattern, and its values after those it has.
  void Add(const std::string& more, std::vector<FaultValue> moreValues = {}) {
    pattern += more;
    for (FaultValue& value : moreValues) values.push_back(std::move(value));
  }
};

inline Fault Phrased(std::string pattern, std::vector<FaultValue> values = {}) {
  return {.what = Fault::Phrased, .pattern = std::move(pattern), .values = std::move(values)};
}

// A Phrased fault's text: each path through `quoted`, which adds the quotes,
// each text through `shown`; sizes, numbers and reasons alike everywhere.
std::string PhrasedText(const Fault& fault,
                        const std::function<std::string(const std::string&)>& quoted,
                        const std::function<std::string(const std::string&)>& shown);
// The same with every path and text as it is, for logs and tests.
std::string PhrasedText(const Fault& fault);

// How a command's flow ended, the same for every command and every front end:
// the window shows it with a message box or an error report, the command line
// with a text and an exit code.
struct Outcome {
  enum Kind {
    Done,       // ran to its end
    Stopped,    // the user stopped the copy; what was written stays, or the
                // fault's words say why it went
    Cancelled,  // a question went unanswered, or its answer was gone: ends silently
    Refused,    // an expected refusal, with its one fixed text
    Damaged,    // the input was damaged part way; the fault says where and what stays
    Failed,     // the system failed; the fault names the file and the reason
  };
  Kind kind = Done;
  Fault fault;
};

inline Fault FileFailed(FileFault file) {
  return {.what = Fault::FileFailed, .file = std::move(file)};
}

inline Outcome Ended(Outcome::Kind kind, Fault fault = {}) {
  return {kind, std::move(fault)};
}

// Followed directly by the full path of the file that is in the way.
inline constexpr const char* NameTakenText = "Файл с таким именем уже существует.\r\n";

// A command that the system had too little memory for fails with this text.
inline constexpr const char* OutOfMemoryText = "Недостаточно памяти";

// Runs a command's flow and gives how it ended: a file error, or too little
// memory, ends it as Failed with what went wrong, whichever command it was.
template <typename Flow>
Outcome OutcomeOf(Flow&& flow) {
  try {
    return std::forward<Flow>(flow)();
  } catch (const FileError& error) {
    return Ended(Outcome::Failed, FileFailed(error.Fault()));
  } catch (const std::bad_alloc&) {
    return Ended(Outcome::Failed, Phrased(OutOfMemoryText));
  }
}

// The command line's refusal of a file it was given that is not there, the
// path shown as the command line shows it.
inline std::string NoSuchFileText(const std::string& shownPath) {
  return "Нет такого файла: " + shownPath;
}

}  // namespace kolvex
