#pragma once

#include <QString>

#include "core/Outcome.h"

// What went wrong, worded as the window says it: lines broken as its message
// boxes break them, paths shown as its dialogs show them.
QString FaultSentence(const kolvex::Fault& fault);
// A file's failure alone, worded the same way.
QString FileFaultSentence(const kolvex::FileFault& fault);

// How to join a part whose name lost its digit: by hand, with the main
// window's check box cleared.
inline constexpr const char* RenamedPartWindowHint =
    "Снимите флажок «Авт. сборка файла» и выберите части сами";
