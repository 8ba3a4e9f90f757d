#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/ui/CommandContext.h"
#include "core/ui/Paths.h"

// How every window command asks for a path: an open dialog that starts with no
// name, or a save dialog that starts with the name offered. Either gives the
// chosen path as the engine's bytes, or nothing when the user cancelled. The
// dialog keeps its filter and, afterwards, the name chosen.
inline std::optional<std::string> AskOpenPath(const CommandContext& context, FileDialog& open) {
  open.fileName.clear();
  if (!context.seam.ExecuteOpen(context.owner, open)) return std::nullopt;
  return LocalPath(open.fileName);
}

inline std::optional<std::string> AskSavePath(const CommandContext& context, FileDialog& save,
                                              const QString& offered) {
  save.fileName = offered;
  if (!context.seam.ExecuteSave(context.owner, save)) return std::nullopt;
  return LocalPath(save.fileName);
}

class FlowFrame;

// What a command's questions ask through: the window, its open and save
// dialogs, and the frame its copy shows in.
struct CommandDialogs {
  const CommandContext& context;
  FileDialog& open;
  FileDialog& save;
  FlowFrame& frame;

  std::optional<std::string> AskOpen() { return AskOpenPath(context, open); }
  std::optional<std::string> AskSave(const QString& offered) {
    return AskSavePath(context, save, offered);
  }
};
