#pragma once

#include <QString>
#include <functional>

#include "core/ui/CommandContext.h"

class DroppedItems;

// "Выполнить" on the item list: packs the items into an archive named after
// `name`, asking where through `save`. Once every check has passed, the list
// is emptied and `showCommands` brings the command panel back for the copy.
void PackCommand(const CommandContext& context, FileDialog& save, DroppedItems& items,
                 const QString& name, const std::function<void()>& showCommands);
