#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <algorithm>

#include "app/MainWindow.h"
#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinState.h"
#include "splitset/Messages.h"
#include "splitset/ui/CollectPartsDialog.h"

namespace {

const QString kNoPartsText = QString::fromUtf8(kolvex::NoPartsText);

bool OutputNameTaken(TForm1& form, const kolvex::JoinState& state) {
  if (!kolvex::FileExists(state.OutputPath)) return false;
  form.Seam().ShowMessage(&form,
                          QString::fromUtf8(kolvex::NameTakenText) + ShownPath(state.OutputPath));
  return true;
}

void RunJoinParts(TForm1& form, const kolvex::JoinState& state) {
  kolvex::CopyBuffer buffer;
  ProgressFrame frame(form.Progress(), form.Seam());
  kolvex::JoinOutcome outcome =
      kolvex::JoinParts(std::span(state.PartPaths.data(), state.PartCount), state.ExpectedTag,
                        state.OutputPath, frame, buffer);
  frame.End(outcome != kolvex::JoinOutcome::Joined);
  if (outcome == kolvex::JoinOutcome::ForeignPart ||
      outcome == kolvex::JoinOutcome::ForeignFirstPart) {
    form.Seam().ShowMessage(&form, kNoPartsText);
  }
}

void JoinAutomatically(TForm1& form, kolvex::JoinState& state, const std::string& chosen) {
  std::optional<std::vector<std::string>> parts = kolvex::FindSiblingParts(chosen, state.PartCount);
  if (!parts) {
    form.Seam().ShowMessage(&form, kNoPartsText);
    return;
  }
  std::copy(parts->begin(), parts->end(), state.PartPaths.begin());
  RunJoinParts(form, state);
}

void JoinByHand(TForm1& form, kolvex::JoinState& state, const std::string& chosen, int number) {
  state.LastNumber = static_cast<std::uint8_t>(number);
  state.MemoText.clear();
  state.Record(number, chosen);
  state.PartsLeft = static_cast<std::uint8_t>(state.PartCount - 1);
  // A set of one part has nothing left to collect.
  if (state.PartsLeft > 0) {
    TForm3 dialog(&form, form.Seam(), state);
    dialog.exec();
    if (!state.ExecutePressed) return;
  }
  for (int j = 0; j < state.PartCount; ++j) {
    if (!kolvex::FileExists(state.PartPaths[j])) {
      form.Seam().ShowMessage(&form, kNoPartsText);
      return;
    }
  }
  // The user had time to make a file of that name while the dialog was open.
  if (OutputNameTaken(form, state)) return;
  RunJoinParts(form, state);
}

}  // namespace

void JoinCommand(TForm1& form) {
  kolvex::JoinState& state = kolvex::ProgramJoinState();
  UserSeam& seam = form.Seam();
  form.Label2->hide();
  state.ChosenMarks.fill(0);
  state.ExecutePressed = false;
  state.ExpectedTag.fill(0);
  bool automatic = form.CheckBox1->isChecked();

  form.OpenDialog2.filter = PartFilesFilter;
  form.OpenDialog2.fileName.clear();
  if (!seam.ExecuteOpen(&form, form.OpenDialog2)) return;
  std::string chosen = LocalPath(form.OpenDialog2.fileName);
  if (!kolvex::FileExists(chosen)) return;

  // A file that cannot be a part is refused before the user is asked for a name.
  std::optional<kolvex::PartHeader> header = kolvex::ReadPartHeader(chosen);
  if (!header) {
    seam.ShowMessage(&form, kNoPartsText);
    return;
  }
  std::optional<int> count = kolvex::PartCountOf(*header);
  if (!count) {
    seam.ShowMessage(&form, QString::fromUtf8(kolvex::BadPartCountText));
    return;
  }
  // Only the manual mode reads the part's own number; the automatic one goes by names.
  std::optional<int> number = kolvex::PartNumberOf(*header, *count);
  if (!automatic && !number) {
    seam.ShowMessage(&form, QString::fromUtf8(kolvex::BadPartNumberText));
    return;
  }

  form.SaveDialog1.fileName = ShownPath(kolvex::OfferedJoinName(chosen));
  if (!seam.ExecuteSave(&form, form.SaveDialog1)) return;
  state.OutputPath = kolvex::JoinedFilePath(LocalPath(form.SaveDialog1.fileName), *header);
  if (OutputNameTaken(form, state)) return;
  state.ExpectedTag = kolvex::TagOf(*header);
  state.PartCount = static_cast<std::uint8_t>(*count);

  if (automatic) {
    JoinAutomatically(form, state, chosen);
  } else {
    JoinByHand(form, state, chosen, *number);
  }
}
