/*
 * Supplies a command that takes the form and does nothing.
 */
#include "app/MainWindow.h"

void RestoreCommand(TForm1&) {}
