#pragma once

#include "cli/Arguments.h"

namespace kolvex::cli {

// Each returns its exit code; refusals and usage errors are thrown.
int Split(const Arguments& args);
int Join(const Arguments& args);
int Pack(const Arguments& args);
int Restore(const Arguments& args);
int List(const Arguments& args);
int Info(const Arguments& args);
int Verify(const Arguments& args);

}  // namespace kolvex::cli
