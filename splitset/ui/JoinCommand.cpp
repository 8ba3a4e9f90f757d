#include "splitset/ui/JoinCommand.h"

#include <QFile>
#include <QLabel>
#include <algorithm>

#include "core/ui/Paths.h"
#include "core/ui/ProgressFrame.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinState.h"
#include "splitset/Messages.h"
#include "splitset/PartChecks.h"
#include "splitset/ui/CollectPartsDialog.h"

namespace {

const QString kNoPartsText = QString::fromUtf8(kolvex::NoPartsText);

bool OutputNameTaken(const CommandContext& context, const kolvex::JoinState& state) {
  if (!kolvex::FileExists(state.OutputPath)) return false;
  context.seam.ShowMessage(context.owner,
                           QString::fromUtf8(kolvex::NameTakenText) + ShownPath(state.OutputPath));
  return true;
}

QString FaultMessage(kolvex::PartFault fault, const std::string& path) {
  QString text = QString::fromUtf8(kolvex::FaultText(fault));
  if (!path.empty()) text += QStringLiteral("\r\n") + ShownPath(path);
  return text;
}

// Judges the set before the joined file exists. A part of another set is left to
// the join itself, which meets it as it copies and keeps or deletes the output
// as it does for any foreign part.
bool SetAccepted(const CommandContext& context, const kolvex::JoinState& state,
                 const kolvex::PartHeader& first) {
  std::optional<kolvex::SetProblem> problem =
      kolvex::JudgeSet(std::span(state.PartPaths.data(), state.PartCount), first);
  if (!problem || problem->fault == kolvex::PartFault::Foreign ||
      problem->fault == kolvex::PartFault::NoHeader) {
    return true;
  }
  context.seam.ShowMessage(context.owner, FaultMessage(problem->fault, problem->path));
  return false;
}

void RunJoinParts(const CommandContext& context, const kolvex::JoinState& state) {
  kolvex::CopyBuffer buffer;
  ProgressFrame frame(context.progress, context.seam);
  kolvex::JoinOutcome outcome =
      kolvex::JoinParts(std::span(state.PartPaths.data(), state.PartCount), state.ExpectedTag,
                        state.OutputPath, frame, buffer);
  frame.End(outcome != kolvex::JoinOutcome::Joined);
  if (outcome == kolvex::JoinOutcome::ForeignPart ||
      outcome == kolvex::JoinOutcome::ForeignFirstPart) {
    context.seam.ShowMessage(context.owner, kNoPartsText);
  }
}

void JoinAutomatically(const CommandContext& context, kolvex::JoinState& state,
                       const std::string& chosen, const kolvex::PartHeader& header) {
  std::optional<std::vector<std::string>> parts = kolvex::FindSiblingParts(chosen, state.PartCount);
  if (!parts) {
    context.seam.ShowMessage(context.owner, kNoPartsText);
    return;
  }
  std::copy(parts->begin(), parts->end(), state.PartPaths.begin());
  if (!SetAccepted(context, state, header)) return;
  RunJoinParts(context, state);
}

void JoinByHand(const CommandContext& context, kolvex::JoinState& state, const std::string& chosen,
                const kolvex::PartHeader& header) {
  const int number = *kolvex::PartNumberOf(header, state.PartCount);
  state.LastNumber = static_cast<std::uint8_t>(number);
  state.MemoText.clear();
  state.Record(number, chosen);
  state.PartsLeft = static_cast<std::uint8_t>(state.PartCount - 1);
  // A set of one part has nothing left to collect.
  if (state.PartsLeft > 0) {
    TForm3 dialog(context.owner, context.seam, state);
    context.seam.RunDialog(dialog);
    if (!state.ExecutePressed) return;
  }
  for (int j = 0; j < state.PartCount; ++j) {
    if (!kolvex::FileExists(state.PartPaths[j])) {
      context.seam.ShowMessage(context.owner, kNoPartsText);
      return;
    }
  }
  // The user had time to make a file of that name while the dialog was open.
  if (OutputNameTaken(context, state)) return;
  if (!SetAccepted(context, state, header)) return;
  RunJoinParts(context, state);
}

}  // namespace

void JoinCommand(const CommandContext& context, FileDialog& open, FileDialog& save,
                 bool automatic) {
  kolvex::JoinState& state = kolvex::ProgramJoinState();
  UserSeam& seam = context.seam;
  context.progress.done->hide();
  state.ChosenMarks.fill(0);
  state.ExecutePressed = false;
  state.ExpectedTag.fill(0);

  open.filter = PartFilesFilter;
  open.fileName.clear();
  if (!seam.ExecuteOpen(context.owner, open)) return;
  std::string chosen = LocalPath(open.fileName);
  if (!kolvex::FileExists(chosen)) return;

  // A file that cannot be a part is refused before the user is asked for a name.
  std::optional<kolvex::PartHeader> header = kolvex::ReadPartHeader(chosen);
  if (!header) {
    seam.ShowMessage(context.owner, kNoPartsText);
    return;
  }
  // Its extension names the output, so it is judged before the save dialog.
  if (std::optional<kolvex::PartFault> fault = kolvex::CheckFirstPart(chosen, *header, automatic)) {
    QString text = FaultMessage(*fault, {});
    if (*fault == kolvex::PartFault::Renamed) {
      text += QStringLiteral("\r\n") + QString::fromUtf8(kolvex::RenamedPartWindowHint);
    }
    seam.ShowMessage(context.owner, text);
    return;
  }

  save.fileName = ShownPath(kolvex::OfferedJoinName(chosen));
  if (!seam.ExecuteSave(context.owner, save)) return;
  state.OutputPath = kolvex::JoinedFilePath(LocalPath(save.fileName), *header);
  if (OutputNameTaken(context, state)) return;
  state.ExpectedTag = kolvex::TagOf(*header);
  state.PartCount = static_cast<std::uint8_t>(*kolvex::PartCountOf(*header));

  if (automatic) {
    JoinAutomatically(context, state, chosen, *header);
  } else {
    JoinByHand(context, state, chosen, *header);
  }
}
