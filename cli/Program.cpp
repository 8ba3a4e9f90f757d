/*
 * Turns the words of the command line into the run of one command and an exit code. The first word
 * is matched against the built-in help and version requests, then against a table of commands; the
 * remaining words are parsed with the options the chosen command accepts and handed to its run
 * function. Failures thrown on the way are caught by type, written to the error stream and turned
 * into the usage or the refused code, while an ordinary end returns whatever the command gave.
 */
#include "cli/Program.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/FaultSentences.h"
#include "cli/Interrupt.h"
#include "cli/Output.h"
#include "cli/ShownText.h"
#include "cli/Version.h"
#include "core/File.h"
#include "core/Outcome.h"
#include "core/ProcessSetup.h"

namespace {

using kolvex::cli::Arguments;
using kolvex::cli::Command;
using kolvex::cli::Stream;

// The commands in the order the overview shows them.
const Command* const kCommands[] = {
    &kolvex::cli::kSplitCommand,   &kolvex::cli::kJoinCommand, &kolvex::cli::kPackCommand,
    &kolvex::cli::kRestoreCommand, &kolvex::cli::kListCommand, &kolvex::cli::kInfoCommand,
    &kolvex::cli::kVerifyCommand,
};

// One text, written at once.
void PrintOverview(Stream stream) {
  std::string text =
      "Kolvex: деление файлов на части и сборка, упаковка папок в один файл и восстановление.\n"
      "Использование: kolvex-cli КОМАНДА ... (kolvex-cli КОМАНДА --help — подробно)\n\n";
  for (const Command* command : kCommands) text += command->usage;
  text +=
      "kolvex-cli --version\n"
      "  Показывает версию программы и её лицензию.\n"
      "\nНичего не пишется, если файлу не хватит места на диске или он больше, чем\n"
      "хранит файловая система (FAT: 4 ГиБ без байта).\n"
      "Ctrl+C останавливает работу на следующем блоке (код выхода 130).\n"
      "Коды выхода: 0 готово, 1 отказ или повреждённые данные, 2 неверный вызов, 130 "
      "остановлено.\n";
  kolvex::cli::Write(stream, text);
}

}  // namespace

int kolvex::cli::RunProgram(const std::vector<std::string>& words) {
  kolvex::SetUpProcess();
  // A call without words counts as a wrong call, so the overview goes to the error stream with the
  // usage code; the same text asked for with --help goes to the output and counts as done.
  if (words.empty()) {
    PrintOverview(Stream::Errors);
    return kolvex::cli::kUsage;
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintOverview(Stream::Output);
    return kolvex::cli::kDone;
  }
  if (words[0] == "--version") {
    kolvex::cli::PrintVersion(Stream::Output);
    return kolvex::cli::kDone;
  }
  const Command* command = nullptr;
  for (const Command* c : kCommands) {
    if (words[0] == c->name) command = c;
  }
  if (command == nullptr) {
    kolvex::cli::Print(Stream::Errors, "Неизвестная команда: %s\n\n",
                       kolvex::cli::PrintablePath(words[0]).c_str());
    PrintOverview(Stream::Errors);
    return kolvex::cli::kUsage;
  }
  try {
    // Parsing shares the try with the run, so a UsageError from either is answered with this
    // command's own usage.
    Arguments args =
        kolvex::cli::ParseArguments({words.begin() + 1, words.end()}, command->options);
    // Looked at before the run, so "pack --help" never reaches the command's own check of how many
    // names it got.
    if (args.help) {
      kolvex::cli::Write(Stream::Output, command->usage);
      return kolvex::cli::kDone;
    }
    kolvex::cli::CatchInterrupt();
    return command->run(args);
  } catch (const kolvex::cli::UsageError& error) {
    // The message may quote typed words, so its control characters are masked; the usage is the
    // program's own text and goes out as it is.
    kolvex::cli::Print(Stream::Errors, "%s\n\n%s", kolvex::cli::PrintableText(error.what()).c_str(),
                       command->usage);
    return kolvex::cli::kUsage;
  } catch (const kolvex::cli::Refusal& error) {
    // Made here, with every path it names already printable.
    kolvex::cli::Print(Stream::Errors, "%s\n", error.what());
    return kolvex::cli::kRefused;
  } catch (const kolvex::FileError& error) {
    // The text says itself what failed ("Ошибка записи в файл …").
    kolvex::cli::Print(Stream::Errors, "%s\n",
                       kolvex::cli::FileFaultSentence(error.Fault()).c_str());
    return kolvex::cli::kRefused;
  } catch (const std::bad_alloc&) {
    // Of the commands that run no flow, list and info.
    kolvex::cli::Print(Stream::Errors, "%s\n", kolvex::OutOfMemoryText);
    return kolvex::cli::kRefused;
  }
}
