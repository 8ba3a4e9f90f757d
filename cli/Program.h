#pragma once

#include <string>
#include <vector>

namespace kolvex::cli {

// The whole program for the words after its name, in UTF-8; returns the exit code.
int RunProgram(const std::vector<std::string>& words);

}  // namespace kolvex::cli
