#pragma once

#include "core/ui/CommandContext.h"

// "Восстановить файлы, папки": asks for the archive through `open` and for the
// new folder's place and name through `save`, then recreates the archive there.
void RestoreCommand(const CommandContext& context, FileDialog& open, FileDialog& save);
