/*
 * Defines JoinCommand with an empty body, so calling it changes nothing.
 */
#include "app/MainWindow.h"

void JoinCommand(TForm1&) {}
