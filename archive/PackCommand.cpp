/*
 * Defines PackCommand with an empty body: a call does nothing.
 */
#include "app/MainWindow.h"

void PackCommand(TForm1&) {}
