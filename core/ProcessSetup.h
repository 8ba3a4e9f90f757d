#pragma once

namespace kolvex {

// Prepares the process for both programs before any work: the system's reasons
// for a failure come in the user's language, and a write past the file-size
// limit fails and is reported instead of ending the program without a word.
void SetUpProcess();

}  // namespace kolvex
