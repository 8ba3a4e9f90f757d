#pragma once

#include "core/ui/UserSeam.h"

// The open (save false) or save dialog of this system for `dialog`, as
// UserSeam::ExecuteOpen and ExecuteSave describe it. It never asks whether to
// overwrite: the commands make their own checks on the name that comes back.
bool ShowSystemFileDialog(QWidget* owner, FileDialog& dialog, bool save);
