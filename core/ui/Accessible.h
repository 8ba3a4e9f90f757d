#pragma once

class ListMemo;

// Lets a screen reader see the program's own controls as what they act as: the
// labels that act as buttons, the slider, the memos that hold lists, the
// notice. Each of them calls it before anyone can ask about it.
void UseAccessibleControls();

// Tells a screen reader that the memo now holds `lines` lines, not `before`.
void TellLinesChanged(ListMemo* memo, int before, int lines);
// Tells a screen reader that the memo's line `line` is now the current one.
void TellLineFocused(ListMemo* memo, int line);
