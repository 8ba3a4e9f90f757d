#pragma once

#include <set>
#include <string>

#include "cli/Arguments.h"

namespace kolvex::cli {

// A command of kolvex-cli, declared whole in its own file: what it is called,
// the options it takes besides --help, the text its --help shows (the overview
// shows them all, in the program's order), and what runs it.
struct Command {
  const char* name;
  std::set<std::string> options;
  const char* usage;
  // Returns the exit code; refusals and usage errors are thrown.
  int (*run)(const Arguments& args);
};

extern const Command kSplitCommand;
extern const Command kJoinCommand;
extern const Command kPackCommand;
extern const Command kRestoreCommand;
extern const Command kListCommand;
extern const Command kInfoCommand;
extern const Command kVerifyCommand;

}  // namespace kolvex::cli
