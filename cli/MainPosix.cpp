#include "cli/Program.h"

// The words arrive as the bytes the shell passed, which are the names' own.
int main(int argc, char** argv) {
  return kolvex::cli::RunProgram({argv + 1, argv + argc});
}
