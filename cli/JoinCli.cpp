#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ShownText.h"
#include "cli/TerminalProgress.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinFlow.h"
#include "splitset/Messages.h"
#include "splitset/PartChecks.h"

namespace kolvex::cli {

namespace {

// A part named on the command line, looked at for its header, which places it
// in its set, and for which file it is.
PartLook ReadNamedPart(const std::string& path) {
  if (!FileExists(path)) throw Refusal(NoSuchFileText(PrintablePath(path)));
  PartLook part = LookAtPart(path);
  if (!part.header) throw Refusal(std::string(NoPartsText) + "\n" + PrintablePath(path));
  // Its header and identity are all that placing it needs; the join opens it
  // again when it judges the whole set.
  part.file.reset();
  return part;
}

// Without a name from the user, the joined file is named as the window offers
// it, in the current folder.
std::string OutputPath(const Arguments& args, const PartLook& first, std::size_t givenNames) {
  if (args.output) return *args.output;
  if (args.names.size() > givenNames) return args.names.back();
  return JoinedFilePath(OfferedJoinName(first.path), *first.header);
}

// Each part in the place its number gives it, judged as the window's
// collect-parts dialog judges a part added there.
std::vector<std::string> PartsInOrder(const std::vector<PartLook>& named, const PartHeader& first) {
  const int count = *PartCountOf(first);
  std::vector<std::string> slots(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < named.size(); ++i) {
    const PartLook& part = named[i];
    // Each part before it has taken its place, or the join would have ended.
    const PartVerdict verdict = JudgePart(part, first, std::span(named).first(i));
    if (verdict.fault) {
      throw Refusal(std::string(ChosenPartFaultText(*verdict.fault)) + "\n" +
                    PrintablePath(part.path));
    }
    slots[static_cast<std::size_t>(verdict.place - 1)] = part.path;
  }
  std::string missing;
  for (int k = 1; k <= count; ++k) {
    if (slots[static_cast<std::size_t>(k - 1)].empty()) missing += " " + std::to_string(k);
  }
  if (!missing.empty()) throw Refusal(std::string(NoPartsText) + "\nНе хватает частей:" + missing);
  return slots;
}

// The join's questions, answered from the command line: every part named there
// is read before anything else is looked at.
class CliJoin : public JoinQuestions {
 public:
  explicit CliJoin(const Arguments& args) : args_(args) {}

  std::optional<std::string> FirstPart() override {
    const std::size_t parts = args_.manual ? args_.names.size() : 1;
    for (std::size_t i = 0; i < parts; ++i) named_.push_back(ReadNamedPart(args_.names[i]));
    return named_.front().path;
  }

  std::optional<std::string> Output(const std::string&, const PartHeader&) override {
    return OutputPath(args_, named_.front(), named_.size());
  }

  std::optional<std::vector<std::string>> PartsByHand(const std::string&,
                                                      const PartHeader& header) override {
    return PartsInOrder(named_, header);
  }

  Gauge& Copying(std::span<const PartLook> parts) override {
    std::int64_t total = 0;
    for (const PartLook& part : parts) total += part.dataSize;
    return progress_.emplace(total, args_.quiet);
  }

 private:
  const Arguments& args_;
  std::vector<PartLook> named_;
  std::optional<TerminalProgress> progress_;
};

int Join(const Arguments& args) {
  if (args.manual) {
    if (args.names.empty()) throw UsageError("Нужны имена частей");
  } else if (args.names.empty() || args.names.size() > 2 || args.output) {
    throw UsageError("Нужны ЧАСТЬ и, если нужно, ВЫХОД");
  }
  Outcome outcome;
  {
    CliJoin questions(args);
    outcome = RunJoin(questions, {.automatic = !args.manual, .judgeSetBeforeOutput = true});
  }
  // The progress bar has ended its line before anything else is said.
  return ReportEnd(outcome);
}

}  // namespace

const Command kJoinCommand = {
    "join",
    {"--manual", "--output", "--quiet", "-q"},
    "kolvex-cli join ЧАСТЬ [ВЫХОД] [--quiet]\n"
    "  Собирает файл из частей, найденных по имени выбранной части (цифра перед .ptz1).\n"
    "kolvex-cli join --manual ЧАСТЬ ЧАСТЬ... [--output ВЫХОД] [--quiet]\n"
    "  Собирает файл из перечисленных частей в любом порядке.\n"
    "  До создания файла проверяются все части: набор, номер, число частей, расширение,\n"
    "  а для 3-7 частей и размеры (полноту набора из двух частей проверить нельзя).\n"
    "  Без ВЫХОДА файл получает имя части без цифры и .ptz1, точку и сохранённое\n"
    "  расширение, в текущей папке. Существующий файл не перезаписывается.\n",
    Join,
};

}  // namespace kolvex::cli
