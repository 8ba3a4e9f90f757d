#include <QFile>
#include <QLabel>

#include "app/MainWindow.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"
#include "splitset/SplitEngine.h"
#include "splitset/ui/SplitDialog.h"

void SplitCommand(TForm1& form) {
  UserSeam& seam = form.Seam();
  form.Label2->hide();

  form.OpenDialog1.fileName.clear();
  if (!seam.ExecuteOpen(&form, form.OpenDialog1)) return;
  const std::string sourcePath = LocalPath(form.OpenDialog1.fileName);
  if (!kolvex::FileExists(sourcePath)) return;

  form.SaveDialog1.fileName = ShownPath(kolvex::OfferedSplitBase(sourcePath));
  if (!seam.ExecuteSave(&form, form.SaveDialog1)) return;
  const std::string base = LocalPath(form.SaveDialog1.fileName);

  auto prepared = kolvex::PrepareSplit(sourcePath, base);
  if (const auto* refusal = std::get_if<kolvex::SplitRefusal>(&prepared)) {
    seam.ShowMessage(&form, QString::fromStdString(refusal->text));
    return;
  }
  const auto& source = std::get<kolvex::SplitSource>(prepared);

  SplitDialogState& state = SharedSplitState();
  state.size = source.size;
  {
    TForm2 dialog(&form, state);
    dialog.exec();
  }
  if (!state.execute || !kolvex::IsExecutablePlan(state.plan, source.size)) return;

  if (auto refusal = kolvex::CheckPartNames(base, state.plan.count)) {
    seam.ShowMessage(&form, QString::fromStdString(refusal->text));
    return;
  }

  kolvex::CopyBuffer buffer;
  ProgressFrame frame(form.Progress(), form.Seam());
  bool stopped = kolvex::WriteParts(source, base, state.plan, frame, buffer);
  frame.End(stopped);
}
