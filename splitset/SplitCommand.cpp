/*
 * Defines a command with an empty body, so calling it changes nothing.
 */
#include "app/MainWindow.h"

void SplitCommand(TForm1&) {}
