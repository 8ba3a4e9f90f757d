#pragma once

#include "core/ui/CommandContext.h"

// "Собрать части файла": asks for one part through `open` and for the joined
// file's name through `save`; the other parts are found by their names when
// `automatic`, or collected by hand in the collect-parts dialog.
void JoinCommand(const CommandContext& context, FileDialog& open, FileDialog& save, bool automatic);
