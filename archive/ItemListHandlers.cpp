/*
 * Gives six TForm1 members empty bodies, so calling them changes nothing.
 */
#include "app/MainWindow.h"

void TForm1::Label4Click() {}
void TForm1::DropFile(const QString&) {}
void TForm1::Panel3bClick() {}
void TForm1::Panel4bClick() {}
void TForm1::Panel4bMouseDown() {}
void TForm1::Panel4bMouseUp() {}
