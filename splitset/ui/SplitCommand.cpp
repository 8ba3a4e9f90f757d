#include "splitset/ui/SplitCommand.h"

#include <QFile>
#include <QLabel>

#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"
#include "splitset/SplitEngine.h"
#include "splitset/ui/SplitDialog.h"

void SplitCommand(const CommandContext& context, FileDialog& open, FileDialog& save) {
  UserSeam& seam = context.seam;
  context.progress.done->hide();

  open.fileName.clear();
  if (!seam.ExecuteOpen(context.owner, open)) return;
  const std::string sourcePath = LocalPath(open.fileName);
  if (!kolvex::FileExists(sourcePath)) return;

  save.fileName = ShownPath(kolvex::OfferedSplitBase(sourcePath));
  if (!seam.ExecuteSave(context.owner, save)) return;
  const std::string base = LocalPath(save.fileName);

  auto prepared = kolvex::PrepareSplit(sourcePath, base);
  if (const auto* refusal = std::get_if<kolvex::SplitRefusal>(&prepared)) {
    seam.ShowMessage(context.owner, QString::fromStdString(refusal->text));
    return;
  }
  const auto& source = std::get<kolvex::SplitSource>(prepared);

  SplitDialogState& state = SharedSplitState();
  state.size = source.size;
  {
    TForm2 dialog(context.owner, state);
    context.seam.RunDialog(dialog);
  }
  if (!state.execute || !kolvex::IsExecutablePlan(state.plan, source.size)) return;

  if (auto refusal = kolvex::CheckPartNames(base, state.plan.count)) {
    seam.ShowMessage(context.owner, QString::fromStdString(refusal->text));
    return;
  }

  kolvex::CopyBuffer buffer;
  ProgressFrame frame(context.progress, context.seam);
  bool stopped = kolvex::WriteParts(source, base, state.plan, frame, buffer);
  frame.End(stopped);
}
