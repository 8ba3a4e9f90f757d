#include "archive/ui/PackCommand.h"

#include <string>
#include <vector>

#include "archive/PackFlow.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/AskPath.h"
#include "core/ui/FlowFrame.h"

namespace {

// The pack's questions, answered by the item list, the name field and the save
// dialog. A refusal leaves the list as it was, to be corrected.
class WindowPack : public kolvex::PackQuestions {
 public:
  WindowPack(const CommandContext& context, FileDialog& save, DroppedItems& items,
             const QString& name, const std::function<void()>& showCommands, FlowFrame& frame)
      : context_(context),
        save_(save),
        items_(items),
        name_(name),
        showCommands_(showCommands),
        frame_(frame) {}

  std::vector<std::string> Items() override { return items_.LocalPaths(); }

  std::optional<std::string> Archive() override {
    if (name_.isEmpty()) return std::string();
    std::optional<std::string> chosen =
        AskSavePath(context_, save_, name_ + QStringLiteral(".aiof"));
    if (!chosen) return std::nullopt;
    return kolvex::ArchivePathFor(*chosen);
  }

  // The list is emptied and the copy shows on the command panel.
  kolvex::Gauge& Copying(const kolvex::EntryList&) override {
    items_.Clear();
    showCommands_();
    return frame_.Begin();
  }

 private:
  const CommandContext& context_;
  FileDialog& save_;
  DroppedItems& items_;
  const QString& name_;
  const std::function<void()>& showCommands_;
  FlowFrame& frame_;
};

}  // namespace

void PackCommand(const CommandContext& context, FileDialog& save, DroppedItems& items,
                 const QString& name, const std::function<void()>& showCommands) {
  RunInFrame(context, [&](FlowFrame& frame) {
    WindowPack questions(context, save, items, name, showCommands, frame);
    return kolvex::RunPack(questions);
  });
}
