#include "cli/Program.h"

#include <exception>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/Interrupt.h"
#include "cli/Output.h"
#include "cli/ShownText.h"
#include "cli/Version.h"
#include "core/File.h"
#include "core/Outcome.h"
#include "core/ProcessSetup.h"

namespace {

using kolvex::cli::Arguments;
using kolvex::cli::Stream;

struct Command {
  const char* name;
  std::set<std::string> options;
  const char* usage;
  int (*run)(const Arguments&);
};

const std::vector<Command> kCommands = {
    {"split",
     {"--parts", "--cut", "--max-size", "--checksum", "--quiet", "-q"},
     "kolvex-cli split ИСТОЧНИК ОСНОВА (--parts N | --cut БАЙТ | --max-size РАЗМЕР)\n"
     "                 [--checksum] [--quiet]\n"
     "  Делит файл (не меньше 100 байт) на части ОСНОВА1.ptz1, ОСНОВА2.ptz1, ...\n"
     "  --parts N   N частей от 2 до 7: равные, последняя берёт остаток;\n"
     "              2 части делятся посередине (S div 2)\n"
     "  --cut БАЙТ  две части, первая длиной БАЙТ (от 1 до размера - 1)\n"
     "  --max-size РАЗМЕР\n"
     "              наименьшее число частей (от 2 до 7, как --parts), при котором\n"
     "              каждый файл части с заголовком не больше РАЗМЕРА: байты, число\n"
     "              с K, M или G (КиБ, МиБ, ГиБ) или fat32 (4 ГиБ без байта)\n"
     "  Ни одна часть не создаётся, если имя хотя бы одной из них занято или если\n"
     "  части не поместятся на диск: не хватит места или часть больше, чем хранит\n"
     "  его файловая система (тогда назван разрез или число частей, при котором\n"
     "  каждая поместится).\n"
     "  --checksum  записать и ОСНОВА.sha256: контрольные суммы SHA-256 исходного\n"
     "              файла и каждой части в формате sha256sum; пишется последним,\n"
     "              когда все части на диске, и никогда поверх существующего файла\n",
     kolvex::cli::Split},
    {"join",
     {"--manual", "--output", "--quiet", "-q"},
     "kolvex-cli join ЧАСТЬ [ВЫХОД] [--quiet]\n"
     "  Собирает файл из частей, найденных по имени выбранной части (цифра перед .ptz1).\n"
     "kolvex-cli join --manual ЧАСТЬ ЧАСТЬ... [--output ВЫХОД] [--quiet]\n"
     "  Собирает файл из перечисленных частей в любом порядке.\n"
     "  До создания файла проверяются все части: набор, номер, число частей, расширение,\n"
     "  а для 3-7 частей и размеры (полноту набора из двух частей проверить нельзя).\n"
     "  Без ВЫХОДА файл получает имя части без цифры и .ptz1, точку и сохранённое\n"
     "  расширение, в текущей папке. Существующий файл не перезаписывается.\n",
     kolvex::cli::Join},
    {"pack",
     {"--checksum", "--quiet", "-q"},
     "kolvex-cli pack АРХИВ ЭЛЕМЕНТ... [--checksum] [--quiet]\n"
     "  Собирает файлы и папки (со всем содержимым) в один файл без сжатия.\n"
     "  Записи идут в порядке элементов; существующий АРХИВ не перезаписывается.\n"
     "  Каждое имя должно вернуться из архива точно таким же (Windows-1251), иначе\n"
     "  архив не создаётся. Ссылки на папки раскрываются: папка, к которой ведут\n"
     "  два имени, попадает в архив под каждым. Архив, не дописанный из-за ошибки\n"
     "  или остановленный на границе записей, удаляется: он выглядел бы целым.\n"
     "  --checksum  записать и АРХИВ.sha256 с контрольной суммой SHA-256 архива\n"
     "              в формате sha256sum, когда архив на диске\n",
     kolvex::cli::Pack},
    {"restore",
     {"--quiet", "-q"},
     "kolvex-cli restore АРХИВ ПАПКА [--quiet]\n"
     "  Восстанавливает файлы и папки архива в новую ПАПКУ (её не должно быть).\n"
     "  Ничего не пишется вне ПАПКИ; на повреждённой записи работа останавливается.\n",
     kolvex::cli::Restore},
    {"list",
     {},
     "kolvex-cli list АРХИВ\n"
     "  Показывает записи архива (вид, размер, имя) и итог; ничего не пишет.\n"
     "  Код выхода 1, если архив повреждён.\n",
     kolvex::cli::List},
    {"info",
     {},
     "kolvex-cli info ЧАСТЬ\n"
     "  Показывает заголовок части, другие части набора и полон ли набор; ничего не пишет.\n",
     kolvex::cli::Info},
    {"verify",
     {"--quiet", "-q"},
     "kolvex-cli verify ФАЙЛ [--quiet]\n"
     "  Сверяет файлы с контрольными суммами SHA-256 (формат sha256sum); ничего не пишет.\n"
     "  ЧАСТЬ: весь её набор и собранный файл, если он есть, по ОСНОВА.sha256 рядом;\n"
     "  АРХИВ: архив по АРХИВ.sha256 рядом; ФАЙЛ.sha256: всё, что в нём названо.\n"
     "  Файлы, которых нет, пропускаются. Код выхода 0, только если проверен хотя бы\n"
     "  один файл и все совпали.\n",
     kolvex::cli::Verify},
};

// One text, written at once.
void PrintOverview(Stream stream) {
  std::string text =
      "Kolvex: деление файлов на части и сборка, упаковка папок в один файл и восстановление.\n"
      "Использование: kolvex-cli КОМАНДА ... (kolvex-cli КОМАНДА --help — подробно)\n\n";
  for (const Command& command : kCommands) text += command.usage;
  text +=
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
  for (const Command& c : kCommands) {
    if (words[0] == c.name) command = &c;
  }
  if (command == nullptr) {
    kolvex::cli::Print(Stream::Errors, "Неизвестная команда: %s\n\n",
                       kolvex::cli::PrintablePath(words[0]).c_str());
    PrintOverview(Stream::Errors);
    return kolvex::cli::kUsage;
  }
  try {
    Arguments args =
        kolvex::cli::ParseArguments({words.begin() + 1, words.end()}, command->options);
    if (args.help) {
      kolvex::cli::Write(Stream::Output, command->usage);
      return kolvex::cli::kDone;
    }
    kolvex::cli::CatchInterrupt();
    return command->run(args);
  } catch (const kolvex::cli::UsageError& error) {
    kolvex::cli::Print(Stream::Errors, "%s\n\n%s", kolvex::cli::PrintableText(error.what()).c_str(),
                       command->usage);
    return kolvex::cli::kUsage;
  } catch (const kolvex::cli::Refusal& error) {
    // Made here, with every path it names already printable.
    kolvex::cli::Print(Stream::Errors, "%s\n", error.what());
    return kolvex::cli::kRefused;
  } catch (const kolvex::FileError& error) {
    // The text says itself what failed ("Ошибка записи в файл …"), worded by
    // the engine with the paths as they are.
    kolvex::cli::Print(Stream::Errors, "%s\n", kolvex::cli::PrintableText(error.what()).c_str());
    return kolvex::cli::kRefused;
  } catch (const std::bad_alloc&) {
    // Of the commands that run no flow, list and info.
    kolvex::cli::Print(Stream::Errors, "%s\n", kolvex::OutOfMemoryText);
    return kolvex::cli::kRefused;
  }
}
