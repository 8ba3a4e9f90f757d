#pragma once

namespace kolvex::cli {

// Ctrl+C asks the running copy to stop at its next look, as a held Ctrl does in
// the window; a second Ctrl+C ends the program at once.
void CatchInterrupt();
bool InterruptRequested();

}  // namespace kolvex::cli
