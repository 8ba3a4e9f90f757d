#pragma once

#include "core/ui/ProgressFrame.h"
#include "core/ui/UserSeam.h"

class QWidget;

// What a window's command needs of the window that runs it: the owner of its
// dialogs and message boxes, the seam it asks the user through, and the
// controls its long operation shows itself on. Each command takes its own file
// dialogs beside this.
struct CommandContext {
  QWidget* owner;
  UserSeam& seam;
  ProgressSurface progress;
};
