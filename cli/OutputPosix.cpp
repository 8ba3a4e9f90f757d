/*
 * Passes the bytes unchanged to stdout or stderr through fwrite.
 */
#include <cstdio>

#include "cli/Output.h"

namespace kolvex::cli {

void Write(Stream stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream == Stream::Output ? stdout : stderr);
}

}  // namespace kolvex::cli
