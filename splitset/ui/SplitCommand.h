#pragma once

#include "core/ui/CommandContext.h"

// "Разделить файл на части": asks for the source through `open`, for the parts'
// base name through `save` and for the plan in the split dialog, then writes
// the part files.
void SplitCommand(const CommandContext& context, FileDialog& open, FileDialog& save);
