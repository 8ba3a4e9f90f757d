#pragma once

namespace kolvex::cli {

// Whether standard error is a terminal (on Windows a console), where a progress
// line can redraw itself; into a file or a pipe it would only leave clutter.
bool ErrorsGoToTerminal();

}  // namespace kolvex::cli
