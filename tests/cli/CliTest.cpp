/*
 * Runs the command-line program through RunCli and judges it by its exit code, what it prints and
 * the files it leaves. The Cli fixture gives each test a fresh folder with a 300,000-byte source,
 * which tests split or pack before they damage, rename or limit something and run a command again.
 * Exact results are compared byte for byte with direct engine calls or an unrestricted run.
 * Refused memory, threads or copies and low limits go in through Surroundings. Exit code 0 means
 * success, 1 a refusal or failure, 2 wrong usage and 130 a stop by Ctrl+C.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "archive/PackEngine.h"
#include "cli/RunCli.h"
#include "core/Room.h"
#include "core/Text.h"
#include "splitset/PartFormat.h"
#include "splitset/SplitEngine.h"
#include "support/ArchiveRecords.h"
#include "support/FaultPhrase.h"
#include "testkit/FileTree.h"
#include "testkit/TempDir.h"

namespace {

// An empty `part` is found in any text, so a case with an empty expected phrase checks nothing
// here.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture object for each test, so no test sees the files of another.
class Cli : public ::testing::Test {
 protected:
  // Declared before `source`, whose initializer builds a path from it; members are initialized in
  // the order they are declared.
  TempDir dir;
  std::string source = dir / "film.avi";
  // 300,000 divides evenly by 2, 3 and 4, which keeps the expected part sizes round: three parts
  // hold 100,000 bytes each, plus a 14-byte header.
  std::string bytes = PatternBytes(300000);

  void SetUp() override { WriteFile(source, bytes); }

  // The path of part `k`, counted from 1, of a set in the test's folder: Part("film", 2) ends in
  // film2.ptz1.
  std::string Part(const std::string& base, int k) { return kolvex::PartFileName(dir / base, k); }

  // A set of the source split into 3 ("set") and an archive of it ("a.aiof"),
  // for the commands that read them.
  void SplitAndPackSource() {
    // A failed ASSERT returns from this helper alone; the test that called it goes on and reports
    // the failure along with its own.
    ASSERT_EQ(RunCli({"split", source, dir / "set", "--parts", "3"}).exitCode, 0);
    ASSERT_EQ(RunCli({"pack", dir / "a.aiof", source}).exitCode, 0);
  }
};

#ifndef _WIN32
// A command's words with each "@name" made a path below `out`; only the tests that
// change the command's surroundings (POSIX only) use it.
std::vector<std::string> Below(const TempDir& out, const std::vector<std::string>& words) {
  std::vector<std::string> args;
  // "@p" becomes the path of p inside `out`, and other words pass unchanged. An empty word is fine
  // too: index 0 of an empty std::string reads as a null character.
  for (const std::string& a : words) args.push_back(a[0] == '@' ? out / a.substr(1) : a);
  return args;
}
#endif

// Splits the same source twice, once by the command and once by calling the engine with the plan
// the options should give, then compares the parts byte for byte.
TEST_F(Cli, SplitWritesTheSamePartsAsTheWindowsEngine) {
  struct Case {
    std::vector<std::string> plan;
    kolvex::SplitPlan expected;
  };
  const std::int64_t s = static_cast<std::int64_t>(bytes.size());
  // Two equal parts are expected to equal a cut in the middle: for 300,000 bytes, "--parts 2" must
  // give what a cut at 150,000 gives.
  for (const Case& c : {Case{{"--parts", "4"}, kolvex::MakeEqualPlan(s, 4)},
                        Case{{"--parts", "7"}, kolvex::MakeEqualPlan(s, 7)},
                        Case{{"--parts", "2"}, kolvex::MakeCutPlan(s, s / 2)},
                        Case{{"--cut", "1234"}, kolvex::MakeCutPlan(s, 1234)}}) {
    SCOPED_TRACE(c.plan[0] + " " + c.plan[1]);
    // A folder for each case, since a split refuses part names that are already taken.
    TempDir out;
    std::vector<std::string> args{"split", source, out / "cli"};
    args.insert(args.end(), c.plan.begin(), c.plan.end());
    CliRun run = RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The result is a variant. If the engine refused the source, std::get below would throw and
    // GoogleTest would report the test as failed.
    auto prepared = kolvex::PrepareSplit(source, out / "engine");
    kolvex::SilentGauge gauge;
    kolvex::CopyBuffer buffer;
    kolvex::WriteParts(std::get<kolvex::SplitSource>(prepared), out / "engine", c.expected, gauge,
                       buffer);
    for (int k = 1; k <= c.expected.count; ++k) {
      EXPECT_EQ(ReadFile(kolvex::PartFileName(out / "cli", k)),
                ReadFile(kolvex::PartFileName(out / "engine", k)));
    }
    // The loop above would miss a part too many, so the number after the last is looked for by
    // itself.
    EXPECT_FALSE(Exists(kolvex::PartFileName(out / "cli", c.expected.count + 1)));
  }
}

TEST_F(Cli, JoinGivesTheSourceBackInBothModes) {
  ASSERT_EQ(RunCli({"split", source, dir / "film", "--parts", "3"}).exitCode, 0);
  // The joined file will be called film.avi, a name already taken in `dir` by the source, so the
  // join has to run in another folder.
  TempDir work;
  // Without a name the file is named as the window offers it, in the current folder.
  CliRun automatic =
      RunCli({"join", Part("film", 2)}, {.cwd = work.Path(), .pendingInterrupt = false});
  // Part 2 was given, neither the first nor the last, so the command had to find the other two by
  // itself.
  ASSERT_EQ(automatic.exitCode, 0) << automatic.err;
  EXPECT_EQ(ReadFile(work / "film.avi"), bytes);

  // The parts are given as 3, 1, 2: the output must follow the numbers stored in them, not the
  // order of the arguments.
  CliRun manual = RunCli({"join", "--manual", Part("film", 3), Part("film", 1), Part("film", 2),
                          "--output", work / "manual.bin"});
  ASSERT_EQ(manual.exitCode, 0) << manual.err;
  EXPECT_EQ(ReadFile(work / "manual.bin"), bytes);
}

// Packs a tree and a file through the command and through the engine, compares the two archives,
// then lists and restores the command's one. The tree holds an empty folder, a file longer than a
// block and a name in Cyrillic.
TEST_F(Cli, PackWritesTheWindowsArchiveAndRestoreGivesItBack) {
  std::string tree = dir / "tree";
  kolvex::MakeFolder(tree);
  kolvex::MakeFolder(tree + "/empty");
  // Three whole blocks and 5 bytes more, so that both the full blocks and a short last one are
  // copied.
  WriteFile(tree + "/a.bin", PatternBytes(kolvex::BlockSize * 3 + 5, 2));
  WriteFile(tree + "/Ёлка.txt", "ёлка");
  ASSERT_EQ(RunCli({"pack", dir / "cli.aiof", tree, source}).exitCode, 0);

  // The window packs its list from the last item dropped.
  kolvex::EntryList list = kolvex::BuildEntryList({source, tree});
  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  kolvex::WriteArchive(list, dir / "engine.aiof", gauge, buffer);
  // Equality fixes the order of the records as well: the command was given the tree and then the
  // source, the engine's list the source and then the tree.
  EXPECT_EQ(ReadFile(dir / "cli.aiof"), ReadFile(dir / "engine.aiof"));

  CliRun list_run = RunCli({"list", dir / "cli.aiof"});
  EXPECT_EQ(list_run.exitCode, 0);
  // The system's own separator, though the record holds "\\".
  EXPECT_TRUE(Contains(list_run.out, std::string("tree") + kolvex::PathSeparator + "Ёлка.txt"))
      << list_run.out;
#ifndef _WIN32
  // One line per record, whatever a name holds (a Windows name holds no line break).
  WriteFile(dir / "line\nbreak", "x");
  // The name goes into the archive with its line break; it is the listing that shows "?" in its
  // place.
  ASSERT_EQ(RunCli({"pack", dir / "odd.aiof", dir / "line\nbreak"}).exitCode, 0);
  CliRun odd = RunCli({"list", dir / "odd.aiof"});
  EXPECT_TRUE(Contains(odd.out, "line?break\n")) << odd.out;
#endif

  ASSERT_EQ(RunCli({"restore", dir / "cli.aiof", dir / "back"}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "back/film.avi"), bytes);
  EXPECT_EQ(ReadFile(dir / "back/tree/a.bin"), PatternBytes(kolvex::BlockSize * 3 + 5, 2));
  EXPECT_EQ(ReadFile(dir / "back/tree/Ёлка.txt"), "ёлка");
  // No file lies in this folder to bring it back, so it has to come from a record of its own.
  EXPECT_TRUE(kolvex::FolderExists(dir / "back/tree/empty"));
}

// Sets up every obstacle first, then runs a table of commands that must each end with the given
// exit code and phrase on standard error. Code 2 is for a command line that is wrong whatever the
// files are, code 1 for a sound one that these files do not allow.
TEST_F(Cli, RefusalsAndWrongUsageHaveTheirExitCodes) {
  WriteFile(dir / "small", PatternBytes(99));
  // Only part 2 of the set is taken. The split must notice it before it writes part 1, which is
  // checked at the end.
  WriteFile(Part("taken", 2), "x");
  // The emoji has no place in Windows-1251, the encoding of names in an archive, so a pack must
  // refuse this file.
  WriteFile(dir / "file😀.txt", "smile");
  kolvex::MakeFolder(dir / "a");
  kolvex::MakeFolder(dir / "b");
  // Two files of one name in different folders: packed side by side, both would be called
  // notes.txt in the archive.
  WriteFile(dir / "a/notes.txt", "first");
  WriteFile(dir / "b/notes.txt", "second");
#ifdef _WIN32
  const std::string special = "NUL";  // a device
  const std::string root = "C:\\";
#else
  const std::string root = "/";
  const std::string special = dir / "pipe";
  // A named pipe is neither a file nor a folder. Opening one to read could also wait for a writer
  // without end, so the pack has to recognise it by its type.
  ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
#endif
  // Two records of the same name, built by hand, to see both restore and list refuse the second.
  WriteFile(dir / "twice.aiof", FileRecord("f", "first") + FileRecord("f", "second"));
  ASSERT_EQ(RunCli({"split", source, dir / "set", "--parts", "3"}).exitCode, 0);
  // A second split of the same source, so the parts of "set" and "other" agree in everything but
  // their base name, and can be mixed in one manual join.
  ASSERT_EQ(RunCli({"split", source, dir / "other", "--parts", "3"}).exitCode, 0);
  ASSERT_EQ(RunCli({"pack", dir / "a.aiof", source}).exitCode, 0);
  // Taken away after the split, which leaves a set with a hole between parts 1 and 3.
  std::remove(Part("other", 2).c_str());

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  };
  // "--cut 300000" ends with 1 because its range depends on the file: a cut must leave a byte on
  // each side, so 1 to 299,999 here. "--parts 8" ends with 2, as no file can be split into eight.
  std::vector<Case> cases = {
      {{"split", dir / "small", dir / "s", "--parts", "3"}, 1, "В файле мало байт"},
      {{"split", source, dir / "taken", "--parts", "3"},
       1,
       "Файл с таким именем уже существует.\r\n" + Part("taken", 2)},
      {{"split", source, dir / "x", "--cut", "300000"}, 1, "от 1 до 299999"},
      {{"split", source, dir / "x", "--parts", "8"}, 2, "от 2 до 7"},
      {{"split", source, dir / "x"}, 2, "--parts"},
      {{"split", dir / "nothing", dir / "x", "--parts", "3"}, 1, "Нет такого файла"},
      // The part it could not find, named.
      {{"join", Part("other", 1), dir / "o"},
       1,
       "В этой папке нет файлов, которые подлежат сборки в один файл\n" + Part("other", 2) + "\n"},
      {{"join", "--manual", Part("set", 1), Part("set", 1), "--output", dir / "o"},
       1,
       "Этот файл уже выбран"},
      {{"join", "--manual", Part("set", 1), Part("other", 3), "--output", dir / "o"},
       1,
       "Не хватает частей: 2\n"},  // equal tags: both splits of one source
      {{"join", Part("set", 1), source}, 1, "Файл с таким именем уже существует."},
      {{"join", "--manual", source}, 1, "неверно указано число частей"},
      {{"pack", dir / "a.aiof", source},
       1,
       "Файл с таким именем уже существует.\n\rСМЕНИТЕ ПАПКУ или ИМЯ ФАЙЛА.\n" + (dir / "a.aiof")},
      {{"pack", dir / "b.aiof", dir / "nothing"}, 1, "Нет такого файла или папки"},
      {{"pack", dir / "b.aiof", source, dir / "file😀.txt"},
       1,
       "«" + dir / "file😀.txt" + "» есть знак «😀» (U+1F600)"},
      {{"pack", dir / "b.aiof", dir / "a/notes.txt", dir / "b/notes.txt"},
       1,
       "«" + dir / "a/notes.txt" + "» и «" + dir / "b/notes.txt" + "»"},
      {{"pack", dir / "b.aiof", special}, 1, "«" + special + "» — не файл и не папка"},
      {{"pack", dir / "b.aiof", source, root}, 1, "Корень файловой системы не упаковывается"},
      {{"restore", dir / "twice.aiof", dir / "twice"}, 1, "файл «f» уже был в архиве"},
      {{"list", dir / "twice.aiof"}, 1, "файл «f» уже был в архиве"},
      {{"restore", dir / "a.aiof", dir.Path()}, 1, "Папка с этим именем уже существует"},
      {{"list", dir / "nothing.aiof"}, 1, "Нет такого файла"},
      {{"frobnicate"}, 2, "Неизвестная команда"},
      {{"pack", "--bogus"}, 2, "Неизвестный параметр"},
  };
#ifndef _WIN32
  // On Windows a ":" ends the folder part of a path: there it is no name's own.
  WriteFile(dir / "odd.a:b", PatternBytes(500));
  // The extension here is "a:b". A part stores the extension for the join to name its file by, so
  // one with a colon is refused at the split.
  cases.push_back({{"split", dir / "odd.a:b", dir / "s", "--parts", "3"},
                   1,
                   "Этот файл нельзя разделить: в расширении его имени есть недопустимые знаки"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.says);
    CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
  }
  // A refusal must leave nothing behind. Many cases share the outputs o and b.aiof, so a file left
  // by one of them could also change the answer to the next.
  EXPECT_FALSE(Exists(Part("taken", 1)));
  EXPECT_FALSE(Exists(dir / "o"));
  EXPECT_FALSE(Exists(dir / "b.aiof"));
}

// Cuts the end off an archive of two files. What lies before the damage must still be listed and
// restored; the file it falls in must not appear.
TEST_F(Cli, ADamagedArchiveIsListedUpToTheDamageAndRefused) {
  WriteFile(dir / "a.txt", "abc");
  ASSERT_EQ(RunCli({"pack", dir / "ok.aiof", dir / "a.txt", source}).exitCode, 0);
  std::string archive = ReadFile(dir / "ok.aiof");
  // The last 10 bytes belong to the data of film.avi, the second record, so the first record stays
  // whole.
  WriteFile(dir / "cut.aiof", archive.substr(0, archive.size() - 10));

  CliRun list = RunCli({"list", dir / "cut.aiof"});
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_TRUE(Contains(list.out, "a.txt"));
  // A file's record is 16 bytes, its name and its data: for a.txt that is 16 + 5 + 3 = 24, the
  // offset where record 2 begins, counted from 0.
  EXPECT_TRUE(Contains(list.err, "запись 2 (с байта 24)")) << list.err;

  CliRun restore = RunCli({"restore", dir / "cut.aiof", dir / "back"});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_EQ(ReadFile(dir / "back/a.txt"), "abc");
  EXPECT_FALSE(Exists(dir / "back/film.avi"));
}

// A link to a folder is followed and packed as a folder of its own. It must not be taken for a
// loop merely because the same folder was already met under its other name.
TEST_F(Cli, AFolderLinkedBesideItselfComesBackUnderBothNames) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  kolvex::MakeFolder(dir / "T");
  kolvex::MakeFolder(dir / "T/A");
  WriteFile(dir / "T/A/f.txt", "f");
  // The target "A" is relative to the folder the link lies in, so T/B leads to T/A wherever the
  // tree stands.
  std::filesystem::create_symlink("A", dir / "T/B");
  ASSERT_EQ(RunCli({"pack", dir / "t.aiof", dir / "T"}).exitCode, 0);
  ASSERT_EQ(RunCli({"restore", dir / "t.aiof", dir / "back"}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir / "back/T/A/f.txt"), "f");
  EXPECT_EQ(ReadFile(dir / "back/T/B/f.txt"), "f");
#endif
}

TEST_F(Cli, ARestoreStopsAtANameTheFileSystemCannotHoldApart) {
  WriteFile(dir / "case.aiof",
            FolderRecord("d") + FileRecord("d\\A.txt", "A") + FileRecord("d\\a.txt", "a"));
  WriteFile(dir / "colon.aiof",
            FolderRecord("d") + FileRecord("d\\a", "a") + FileRecord("d\\a:b", "b"));
  // Windows (and Wine) fold letter case themselves.
  Surroundings folding;
#ifndef _WIN32
  // Makes names under the test's folder fold case for the run, which POSIX file systems commonly
  // do not do by themselves.
  folding.caseFolding = dir.Path();
#endif
  CliRun clash = RunCli({"restore", dir / "case.aiof", dir / "case"}, {}, folding);
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_TRUE(Contains(clash.err, "В архиве «" + dir / "case.aiof" +
                                      "» есть два имени, которые эта файловая система считает " +
                                      "одним"))
      << clash.err;
  // Record 3 begins after the folder's 16 + 1 = 17 bytes and the first file's 16 + 7 + 1 = 24, at
  // byte 41. The name in the message is the second one, where the clash came to light.
  EXPECT_TRUE(Contains(clash.err, "запись 3 (с байта 41), «" + dir / "case/d/a.txt" + "»"))
      << clash.err;
  // The first file keeps its own "A"; opening a.txt without the check would have written "a" over
  // it.
  EXPECT_EQ(ReadFile(dir / "case/d/A.txt"), "A");

  CliRun colon = RunCli({"restore", dir / "colon.aiof", dir / "colon"});
#ifdef _WIN32
  // The stream b of the file a.
  EXPECT_EQ(colon.exitCode, 1);
  EXPECT_TRUE(Contains(colon.err, "повреждён: запись 3")) << colon.err;
  EXPECT_TRUE(Contains(colon.err, "есть двоеточие")) << colon.err;
  // In a Tree a folder's value is "/" and a file's is "=" and its contents, so this also proves
  // that no third entry was made.
  EXPECT_EQ(TreeOf(dir / "colon"), (Tree{{"d", "/"}, {"d/a", "=a"}}));
#else
  EXPECT_EQ(colon.exitCode, 0) << colon.err;
  // On POSIX a colon is an ordinary character, and the same archive restores in full.
  EXPECT_EQ(ReadFile(dir / "colon/d/a:b"), "b");
#endif
}

// Three ways a pack can fail: a folder it may not list, a file it may not read, and an archive
// that outgrows a limit. Each message must name the path at fault, and no archive may remain.
TEST_F(Cli, PackNamesAnUnreadableFolderOrFileAndAnArchiveItCannotWrite) {
#ifdef _WIN32
  GTEST_SKIP() << "needs POSIX permissions, dropped capabilities and RLIMIT_FSIZE";
#else
  kolvex::MakeFolder(dir / "D");
  // The unreadable folder lies one level down, so the message has to name it and not the argument
  // D.
  kolvex::MakeFolder(dir / "D/locked");
  WriteFile(dir / "locked.txt", "secret");
  ::chmod((dir / "D/locked").c_str(), 0);
  ::chmod((dir / "locked.txt").c_str(), 0);
  // Root reads files whatever their mode bits say, so without this the test would fail for a user
  // with those powers.
  RunOptions asAUser;
  asAUser.obeyPermissions = true;
  // The folder is refused before the archive exists; the file when its turn comes.
  CliRun folder = RunCli({"pack", dir / "d.aiof", dir / "D"}, asAUser);
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_TRUE(Contains(folder.err, "«" + dir / "D/locked" + "»: " + std::strerror(EACCES)))
      << folder.err;
  EXPECT_FALSE(Exists(dir / "d.aiof"));
  // Whatever fails, the archive goes, and the error says so.
  const auto removed = [](const std::string& archive) {
    // The notice stands on its own line after the cause, and is the same for each failure that
    // comes after the archive was created.
    return "\nНеполный архив удалён, чтобы его не приняли за целый: «" + archive + "»\n";
  };
  CliRun file = RunCli({"pack", dir / "f.aiof", dir / "locked.txt"}, asAUser);
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_TRUE(Contains(file.err, dir / "locked.txt")) << file.err;
  EXPECT_TRUE(Contains(file.err, std::strerror(EACCES) + removed(dir / "f.aiof"))) << file.err;
  EXPECT_FALSE(Exists(dir / "f.aiof"));

  Surroundings fullDisk;
  // The archive of film.avi would take 16 + 8 + 300,000 = 300,024 bytes, so the write is stopped
  // about a third of the way.
  fullDisk.fileSizeLimit = 100000;
  CliRun full = RunCli({"pack", dir / "full.aiof", source}, {}, fullDisk);
  EXPECT_EQ(full.exitCode, 1);
  // `/` binds tighter than `+`, so the closing quote and the reason are joined on as if part of
  // the file name; the text compared is still the path and the words after it.
  EXPECT_TRUE(Contains(full.err, dir / "full.aiof»: File too large" + removed(dir / "full.aiof")))
      << full.err;
  EXPECT_FALSE(Exists(dir / "full.aiof"));
#endif
}

// Starts a pack with a Ctrl+C already waiting. The files are far smaller than a block, so the stop
// has to be noticed between one record and the next.
TEST_F(Cli, CtrlCStopsAPackOfSmallFilesAfterAWholeRecord) {
#ifdef _WIN32
  GTEST_SKIP() << "a Ctrl+C cannot be left waiting for a program before it starts on Windows; "
                  "tools/windows/ctrl-c types one into its console";
#else
  kolvex::MakeFolder(dir / "many");
  for (int i = 0; i < 50; ++i) WriteFile(dir / ("many/f" + std::to_string(i)), "small");
  CliRun run = RunCli({"pack", dir / "many.aiof", dir / "many", "--quiet"},
                      {.cwd = "", .pendingInterrupt = true});
  // By the shell's custom, 128 plus the number of the signal; SIGINT is 2.
  EXPECT_EQ(run.exitCode, 130);
  // No file of one block looks at the stop, yet the pack stopped, between
  // records. An archive of whole records is taken for a complete one, so it is
  // gone, and the user is told.
  EXPECT_EQ(run.err, "Неполный архив удалён, чтобы его не приняли за целый: «" +
                         (dir / "many.aiof") + "»\n");
  EXPECT_FALSE(Exists(dir / "many.aiof"));
#endif
}

// Starts a split with a Ctrl+C already waiting. Part 1 must stop short but at the end of a whole
// block, and part 2 must not be begun.
TEST_F(Cli, CtrlCStopsAtABlockBorderWithItsOwnExitCode) {
#ifdef _WIN32
  GTEST_SKIP() << "a Ctrl+C cannot be left waiting for a program before it starts on Windows; "
                  "tools/windows/ctrl-c types one into its console";
#else
  // 400 blocks split in four give 100 blocks a part, which leaves many block borders inside part 1
  // for the stop to fall on.
  std::string big = PatternBytes(4 * 100 * kolvex::BlockSize, 3);
  WriteFile(source, big);
  CliRun run = RunCli({"split", source, dir / "big", "--parts", "4", "--quiet"},
                      {.cwd = "", .pendingInterrupt = true});
  EXPECT_EQ(run.exitCode, 130);
  // ReadFile throws for a file that is not there, so this also demands that the unfinished part 1
  // was left in place.
  std::string part1 = ReadFile(Part("big", 1));
  // The header is taken off first, since blocks are counted from the start of the data.
  std::int64_t data = static_cast<std::int64_t>(part1.size()) - kolvex::PartHeaderSize;
  EXPECT_GT(data, 0);
  EXPECT_LT(data, 100 * kolvex::BlockSize);
  EXPECT_EQ(data % kolvex::BlockSize, 0);
  // The bytes that were written must be the source's own, from its beginning.
  EXPECT_EQ(part1.substr(kolvex::PartHeaderSize), big.substr(0, static_cast<std::size_t>(data)));
  EXPECT_FALSE(Exists(Part("big", 2)));
#endif
}

// Asks about the set through its last part, first whole and then without part 2. An incomplete set
// is exit code 1, yet the report still goes to standard output.
TEST_F(Cli, InfoTellsWhetherTheSetIsComplete) {
  ASSERT_EQ(RunCli({"split", source, dir / "film", "--parts", "3"}).exitCode, 0);
  CliRun complete = RunCli({"info", Part("film", 3)});
  EXPECT_EQ(complete.exitCode, 0);
  EXPECT_TRUE(Contains(complete.out, "Расширение:     avi"));
  EXPECT_TRUE(Contains(complete.out, "Набор полон"));
  std::remove(Part("film", 2).c_str());
  CliRun incomplete = RunCli({"info", Part("film", 3)});
  EXPECT_EQ(incomplete.exitCode, 1);
  EXPECT_TRUE(Contains(incomplete.out, Part("film", 2) + " — нет"));
}

// verify checks a part's whole set and the joined file, an archive, or what a
// checksum file names, and passes over what is not there; it succeeds only
// when something was checked and all of it matched. A join meets the same
// difference and refuses.
TEST_F(Cli, VerifyChecksWhatTheChecksumFileNames) {
  // The checksum file names the parts and also set.avi, the file a join of them would make: the
  // set's base name with the source's extension, not the source's own name film.avi.
  ASSERT_EQ(RunCli({"split", source, dir / "set", "--parts", "3", "--checksum"}).exitCode, 0);
  ASSERT_EQ(RunCli({"pack", dir / "a.aiof", source, "--checksum"}).exitCode, 0);
  // Flips the lowest bit of the tenth byte from the end. The size stays the same, so only a
  // comparison of the contents can notice. The file must hold at least 10 bytes, and a second call
  // would undo the first.
  const auto damage = [](const std::string& path) {
    std::string data = ReadFile(path);
    data[data.size() - 10] ^= 0x01;
    WriteFile(path, data);
  };
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> out;  // the lines it prints, in order
  };
  const std::string ok = ": OK";
  const std::string differs = ": отличается от записанного";
  // The cases share one folder and run in this order, each on what the earlier ones left. The
  // set.avi written in the second is why the third lists it, and the last relies on the checksum
  // file removed just before it. Moving a case changes what the others should print.
  const std::vector<Case> cases = {
      {"a part, the joined file not there",
       [](const TempDir&) {},
       {"verify", "set2.ptz1"},
       0,
       {"set1.ptz1" + ok, "set2.ptz1" + ok, "set3.ptz1" + ok}},
      {"the checksum file, the joined file there",
       [this](const TempDir& d) { WriteFile(d / "set.avi", bytes); },
       {"verify", "set.sha256"},
       0,
       {"set.avi" + ok, "set1.ptz1" + ok, "set2.ptz1" + ok, "set3.ptz1" + ok}},
      {"a damaged part",
       [&](const TempDir& d) { damage(d / "set2.ptz1"); },
       {"verify", "set1.ptz1"},
       1,
       {"set.avi" + ok, "set1.ptz1" + ok, "set2.ptz1" + differs, "set3.ptz1" + ok}},
      {"an archive", [](const TempDir&) {}, {"verify", "a.aiof"}, 0, {"a.aiof" + ok}},
      {"a damaged archive",
       [&](const TempDir& d) { damage(d / "a.aiof"); },
       {"verify", "a.aiof"},
       1,
       {"a.aiof" + differs}},
      {"nothing named there",
       [](const TempDir& d) {
         // The damaged archive is replaced by another file and its checksum file removed, which
         // prepares the next case as well: a.aiof exists, but nothing tells what it should be.
         std::filesystem::remove(NativePath(d / "a.aiof"));
         WriteFile(d / "a.aiof", "other");
         std::filesystem::remove(NativePath(d / "a.aiof.sha256"));
         // The line has the usual form, 64 hexadecimal digits, two spaces and a name, but no such
         // file exists. With nothing checked, the result must be a failure and not an empty
         // success.
         WriteFile(d / "x.sha256", std::string(64, '0') + "  gone.bin\n");
       },
       {"verify", "x.sha256"},
       1,
       {}},
      {"no checksum file", [](const TempDir&) {}, {"verify", "a.aiof"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(dir);
    // Run inside the folder, so that names are given and printed without a path.
    const CliRun run = RunCli(c.args, {.cwd = dir.Path()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    std::string lines;
    for (const std::string& line : c.out) lines += line + "\n";
    // The whole output is compared, so a line too many fails too; a case without lines demands
    // that standard output stay empty.
    EXPECT_EQ(run.out, lines);
  }
  // The damaged part 2 is still there: the join refuses it, naming it.
  const CliRun join = RunCli({"join", Part("set", 1), dir / "joined.avi"});
  EXPECT_EQ(join.exitCode, 1);
  EXPECT_TRUE(Contains(join.err, "Содержимое этой части отличается от записанного при делении"));
  EXPECT_TRUE(Contains(join.err, Part("set", 2)));
  // The difference lies in part 2, by which time part 1 may already be copied, so the output must
  // not survive the refusal.
  EXPECT_FALSE(Exists(dir / "joined.avi"));
}

// Runs split, join, pack and restore with the kernel's file-to-file copy refused by each error in
// turn. All must succeed with the right contents, which means falling back to a copy through the
// buffer.
TEST_F(Cli, AKernelThatRefusesTheDirectCopyStillGetsEveryByteAcross) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no kernel copy between files; the buffer always copies";
#else
  std::string tree = dir / "tree";
  kolvex::MakeFolder(tree);
  WriteFile(tree + "/a.bin", PatternBytes(kolvex::BlockSize * 3 + 5, 2));
  // A sandbox's filter (EPERM), network file systems (EACCES, ENOENT, ETXTBSY),
  // old kernels and other file systems.
  for (int error : {EPERM, EACCES, ETXTBSY, ENOENT, ENOSYS, EXDEV, EINVAL, EOPNOTSUPP}) {
    SCOPED_TRACE(std::strerror(error));
    // Each error gets an empty folder, as the commands refuse outputs that already exist.
    TempDir out;
    Surroundings refused;
    refused.refuseKernelCopy = error;
    CliRun split = RunCli({"split", source, out / "p", "--parts", "3"}, {}, refused);
    ASSERT_EQ(split.exitCode, 0) << split.err;
    CliRun join = RunCli({"join", kolvex::PartFileName(out / "p", 2), out / "joined"}, {}, refused);
    ASSERT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(ReadFile(out / "joined"), bytes);
    CliRun pack = RunCli({"pack", out / "a.aiof", tree, source}, {}, refused);
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    CliRun restore = RunCli({"restore", out / "a.aiof", out / "back"}, {}, refused);
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(ReadFile(out / "back/film.avi"), bytes);
    EXPECT_EQ(ReadFile(out / "back/tree/a.bin"), PatternBytes(kolvex::BlockSize * 3 + 5, 2));
  }
#endif
}

// Makes split and join hit a limit on file size, with the kernel's copy and with the buffer.
// Either way the user must see one message, with the reason in the language asked for, and no file
// cut short may remain.
TEST_F(Cli, AFileSizeLimitEndsTheWriteWithOneMessageInTheUsersLanguage) {
#ifdef _WIN32
  GTEST_SKIP() << "needs RLIMIT_FSIZE";
#else
  // A cut after 1,000 bytes gives parts of 1,014 and 299,014 bytes. In a split under the limit of
  // 100,000 part 1 therefore fits and part 2 does not.
  ASSERT_EQ(RunCli({"split", source, dir / "set", "--cut", "1000"}).exitCode, 0);
  const std::string part2 = ReadFile(Part("set", 2));
  const std::uint64_t limit = 100000;
  struct Case {
    bool split;
    int refuseKernelCopy;  // the kernel's copy, or the buffer's short write
    std::string language;
    std::string reason;
  };
  // Both commands meet both ways of copying, and the two languages are spread over the four cases
  // so that each command is seen in each.
  for (const Case& c :
       {Case{true, 0, "ru", "Файл слишком велик"}, Case{true, EPERM, "", "File too large"},
        Case{false, 0, "", "File too large"}, Case{false, EPERM, "ru", "Файл слишком велик"}}) {
    SCOPED_TRACE(std::string(c.split ? "split" : "join") + (c.refuseKernelCopy ? " buffer" : ""));
    TempDir out;
    const Surroundings limited{c.refuseKernelCopy, limit, c.language, std::nullopt};
    CliRun run = c.split ? RunCli({"split", source, out / "p", "--cut", "1000"}, {}, limited)
                         : RunCli({"join", Part("set", 1), out / "joined"}, {}, limited);
    // Ended by the program with its message, not by SIGXFSZ.
    EXPECT_EQ(run.exitCode, 1);
    // The file that outgrows the limit: part 2 for a split, the whole joined file of 300,000 bytes
    // for a join.
    const std::string written = c.split ? kolvex::PartFileName(out / "p", 2) : out / "joined";
    // The file cut short is gone, and the message says so on a line of its own.
    const std::string removed = c.split ? "Неполная часть удалена, чтобы её не приняли за целую"
                                        : "Неполный файл удалён, чтобы его не приняли за целый";
    // Compared as a whole, so a second report of the same failure would show.
    EXPECT_EQ(run.err, "Ошибка записи в файл «" + written + "»: " + c.reason + "\n" + removed +
                           ": «" + written + "»\n");
    EXPECT_FALSE(Exists(written));
    if (c.split) {
      // Part 1 stays, and the join of what is left names the part it lacks
      // instead of giving part 1 as the whole file.
      EXPECT_EQ(ReadFile(kolvex::PartFileName(out / "p", 1)).size(), 14u + 1000u);
      CliRun join = RunCli({"join", kolvex::PartFileName(out / "p", 1), out / "joined"});
      EXPECT_EQ(join.exitCode, 1);
      EXPECT_TRUE(Contains(join.err, "подлежат сборки в один файл\n" + written)) << join.err;
      EXPECT_FALSE(Exists(out / "joined"));
    }
  }
#endif
}

// Makes the flush to the device fail at the end of each command that writes. The data may look
// written by then, but the command must report the failure and name what it could not save.
TEST_F(Cli, ADeviceThatFailsToTakeTheDataIsAnErrorNamingItNeverDone) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a seccomp filter to fail the flushes";
#else
  // Done before any failure is set up, so the inputs of join and restore are sound.
  SplitAndPackSource();
  struct Case {
    std::vector<std::string> args;  // below `out`: the command's output
    std::string kind;               // of what the message names
    std::string named;              // below `out`
  };
  const Case cases[] = {
      {{"split", source, "@p", "--parts", "2"}, "файл", "p1.ptz1"},
      {{"join", Part("set", 1), "@joined"}, "файл", "joined"},
      {{"pack", "@b.aiof", source}, "файл", "b.aiof"},
      // Its small files are flushed together, with the file system.
      {{"restore", dir / "a.aiof", "@back"}, "папку", "back"},
  };
  for (const Case& c : cases) {
    // A failing device and a full one: some file systems report a lack of space no sooner than at
    // the flush.
    for (int error : {EIO, ENOSPC}) {
      SCOPED_TRACE(c.args[0] + " " + std::strerror(error));
      TempDir out;
      Surroundings failing;
      failing.failFlushes = error;
      CliRun run = RunCli(Below(out, c.args), {}, failing);
      EXPECT_EQ(run.exitCode, 1);
      // First the failure; what was done about the file it left may follow.
      const std::string says = "Не удалось записать на устройство " + c.kind + " «" +
                               (out / c.named) + "»: " + std::strerror(error) + "\n";
      // Only the beginning is compared, as a notice about the removed output may come after it. If
      // the message is shorter than expected, substr returns what there is and the comparison
      // fails.
      EXPECT_EQ(run.err.substr(0, says.size()), says);
    }
  }
#endif
}

// First refuses large allocations, which must end a command with one message and no output. Then
// refuses threads, which must not fail it at all: the work is done without them and gives the same
// result.
TEST_F(Cli, AShortageOfMemoryOrThreadsIsAnErrorOfTheCommandNeverAnAbort) {
#ifdef _WIN32
  GTEST_SKIP() << "threads and memory are refused through a preloaded library";
#else
  SplitAndPackSource();
  // Every command needs a buffer larger than this; nothing else it makes before is as large.
  Surroundings shortOfMemory;
  // Requests from this many bytes up fail, while the small ones for paths, lists and messages
  // still go through.
  shortOfMemory.failAllocationsFrom = 100000;
  // Below `out`: the command's output.
  const std::vector<std::string> commands[] = {
      {"split", source, "@p", "--parts", "2"},
      {"join", Part("set", 1), "@joined"},
      {"pack", "@b.aiof", source},
      {"restore", dir / "a.aiof", "@back"},
      {"list", dir / "a.aiof"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    TempDir out;
    CliRun run = RunCli(Below(out, command), {}, shortOfMemory);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Недостаточно памяти\n");
    // Nothing may be left below `out`, not even an empty file or the folder a restore would have
    // made.
    EXPECT_TRUE(TreeOf(out.Path()).empty());
  }
  // A small archive is read into a buffer of its own size.
  WriteFile(dir / "small.aiof", FileRecord("a", "1"));
  // The archive is 16 + 1 + 1 = 18 bytes, so its buffer stays far below the refused size.
  EXPECT_EQ(RunCli({"list", dir / "small.aiof"}, {}, shortOfMemory).exitCode, 0);

  // Without a thread to look up the listed files' sizes (enough files for one)
  // or to open the files ahead, the pack does it itself; without one to close
  // the files it made, the restore does.
  std::string tree = dir / "tree";
  kolvex::MakeFolder(tree);
  for (int i = 0; i < 300; ++i) {
    const std::string folder = tree + "/d" + std::to_string(i % 3);
    // The files go to d0, d1 and d2 in turn, so the first three passes are the ones that meet a
    // new folder, and each is made before its first file.
    if (i < 3) kolvex::MakeFolder(folder);
    WriteFile(folder + "/f" + std::to_string(i), std::to_string(i));
  }
  // The archive made with all threads allowed is the measure for the ones below.
  ASSERT_EQ(RunCli({"pack", dir / "c.aiof", tree, source}).exitCode, 0);
  // With none, all helpers are missing; with one, some of the work gets its thread and the rest
  // does not, which is a path of its own.
  for (int threads : {0, 1}) {
    SCOPED_TRACE(threads);
    Surroundings few;
    few.threadsStarted = threads;
    const std::string archive = dir / ("b" + std::to_string(threads) + ".aiof");
    ASSERT_EQ(RunCli({"pack", archive, tree, source}, {}, few).exitCode, 0);
    EXPECT_EQ(ReadFile(archive), ReadFile(dir / "c.aiof"));
    const std::string back = dir / ("back" + std::to_string(threads));
    ASSERT_EQ(RunCli({"restore", archive, back}, {}, few).exitCode, 0);
    // Only the tree is compared, since the restored folder also holds film.avi beside it.
    EXPECT_EQ(TreeOf(back + "/tree"), TreeOf(tree));
  }
#endif
}

// A part's digest and the whole file's are made on a thread each where the
// system starts two; with one, or none, the same digests come out, and the join
// checks against them the same way.
TEST_F(Cli, ChecksumsComeOutTheSameWhateverThreadsTheSystemStarts) {
#ifdef _WIN32
  GTEST_SKIP() << "threads are refused through a preloaded library";
#else
  ASSERT_EQ(RunCli({"split", source, dir / "set", "--parts", "3", "--checksum"}).exitCode, 0);
  const std::string sums = ReadFile(dir / "set.sha256");
  for (int threads : {0, 1}) {
    SCOPED_TRACE(threads);
    TempDir out;
    Surroundings few;
    few.threadsStarted = threads;
    // The set is called "set" again because the checksum file holds the names of its files;
    // another base name would make the texts differ even with equal digests.
    ASSERT_EQ(
        RunCli({"split", source, out / "set", "--parts", "3", "--checksum"}, {}, few).exitCode, 0);
    EXPECT_EQ(ReadFile(out / "set.sha256"), sums);
    CliRun join = RunCli({"join", out / "set1.ptz1", out / "joined"}, {}, few);
    EXPECT_EQ(join.exitCode, 0) << join.err;
  }
#endif
}

// The restore holds the folders on the way down to a file open, and closes
// the files it made a batch at a time beside itself; under a low limit on open
// files the two together stay within it, the batches closed where they are made.
TEST_F(Cli, ARestoreOfADeepTreeKeepsWithinTheLimitOnOpenFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "needs RLIMIT_NOFILE";
#else
  // Files near the top first, so that the closing has started before the
  // folders on the way down are held.
  std::string archive = FolderRecord("d1");
  // 100 small files in the top folder, enough to give the closing of files something to do before
  // the descent.
  for (int i = 0; i < 100; ++i) archive += FileRecord("d1\\top" + std::to_string(i), "t");
  std::string folder = "d1";
  // Goes on from d1 to d40, each folder inside the last, with the backslash that separates names
  // in an archive. Each level gets its record before anything is put in it.
  for (int level = 2; level <= 40; ++level) {
    folder += "\\d" + std::to_string(level);
    archive += FolderRecord(folder);
  }
  for (int i = 0; i < 100; ++i) {
    archive += FileRecord(folder + "\\f" + std::to_string(i), std::to_string(i));
  }
  WriteFile(dir / "deep.aiof", archive);
  // Holding 40 folders open would leave at most 50 files under the first limit and 90 under the
  // second, both fewer than the 100 files at the bottom.
  for (int limit : {90, 130}) {
    SCOPED_TRACE(limit);
    Surroundings fewFiles;
    fewFiles.openFilesLimit = limit;
    const std::string out = dir / ("deep" + std::to_string(limit));
    const CliRun run = RunCli({"restore", dir / "deep.aiof", out}, {}, fewFiles);
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
#endif
}

// Packs three shapes of tree, flat, deep and wide, under low limits on open files. The archive
// must equal the one packed without a limit, so files may be opened later or fewer at a time but
// not left out or reordered.
TEST_F(Cli, APackOfManyFilesKeepsWithinTheLimitOnOpenFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "needs RLIMIT_NOFILE";
#else
  std::string tree = dir / "tree";
  kolvex::MakeFolder(tree);
  kolvex::MakeFolder(tree + "/sub");
  for (int i = 0; i < 200; ++i) {
    // Even numbers go to the tree itself and odd ones to sub, 100 files in each.
    WriteFile(tree + (i % 2 == 0 ? "/f" : "/sub/f") + std::to_string(i), std::to_string(i));
  }
  // The files at the bottom of a deep branch are opened ahead while the
  // folders on the way down to them are held open too.
  std::string deep = dir / "deep";
  kolvex::MakeFolder(deep);
  // Keeps the top of the branch, as the loop below lengthens `deep` until it names the bottom
  // folder.
  const std::string deepTree = deep;
  for (int level = 1; level <= 40; ++level)
    kolvex::MakeFolder(deep += "/d" + std::to_string(level));
  for (int i = 0; i < 100; ++i) WriteFile(deep + "/f" + std::to_string(i), std::to_string(i));
  // Many folders of a few files, whose sizes are looked at from the folders
  // as they were listed, held open for the thread beside the listing.
  const std::string wide = dir / "wide";
  for (int f = 0; f < 100; ++f) {
    const std::string folder = wide + "/d" + std::to_string(f);
    // Makes `wide` itself too on the first pass.
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 3; ++i) WriteFile(folder + "/f" + std::to_string(i), std::to_string(f));
  }
  struct Case {
    std::string tree;
    int limit;
  };
  // The flat tree has 200 files for 32 or 20 places, and the wide one 100 folders for 60 or 90. In
  // the deep one the branch of 41 folders and its 100 files together exceed the 100 allowed.
  for (const Case& c :
       {Case{tree, 32}, Case{tree, 20}, Case{deepTree, 100}, Case{wide, 60}, Case{wide, 90}}) {
    SCOPED_TRACE(c.tree + " " + std::to_string(c.limit));
    // The archives are named by the limit alone, so no two cases may use the same limit: the
    // second pack would be refused because its output exists.
    const std::string free = dir / ("free" + std::to_string(c.limit) + ".aiof");
    ASSERT_EQ(RunCli({"pack", free, c.tree}).exitCode, 0);
    const std::string archive = dir / ("limited" + std::to_string(c.limit) + ".aiof");
    Surroundings fewFiles;
    fewFiles.openFilesLimit = c.limit;
    CliRun run = RunCli({"pack", archive, c.tree}, {}, fewFiles);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(archive), ReadFile(free));
  }
#endif
}

// Each case spoils a good set of three in its own way and returns the command to run and the
// phrase to expect. The join must refuse before it creates anything, whether it finds the parts by
// name or is given them by hand.
TEST_F(Cli, JoinRefusesWhatCannotComeOutRightBeforeTheOutputExists) {
  // What a case runs on a set split into 3, and what the refusal must say.
  struct Run {
    std::vector<std::string> args;
    std::string says;
  };
  using Parts = std::vector<std::string>;
  const std::string cut = "Набор частей неполон: размеры частей не сходятся";
  const std::string outside = "Этот файл нельзя собрать: в нём неверно указано расширение\n";
  // Index 2 is part 3. It keeps its 14-byte header and 500 of its 100,000 bytes, so only the sizes
  // give the damage away.
  auto cutPart3 = [](const Parts& p) { std::filesystem::resize_file(p[2], 14 + 500); };
  // Rewrites all three parts with one extension that contains slashes and "..". The headers agree
  // with each other, so the refusal can only come from the extension itself.
  auto outsideExtension = [](const Parts& p) {
    kolvex::ExtensionField field{};
    std::copy_n("./../xy", 7, field.begin());
    for (int k = 1; k <= 3; ++k) {
      kolvex::PartHeader header = kolvex::BuildPartHeader({}, field, 3, k);
      WriteFile(p[k - 1], std::string(header.begin(), header.end()) + "data");
    }
  };
  const std::vector<std::pair<const char*, std::function<Run(const Parts&, const TempDir&)>>>
      cases = {
          {"names too short for the digit",
           [](const Parts& p, const TempDir& d) {
             // The parts become plain "1", "2" and "3". With no base name or ending around the
             // digit, the names of the others cannot be worked out from one of them.
             for (int k = 0; k < 3; ++k) std::filesystem::rename(p[k], d / std::to_string(k + 1));
             return Run{{"join", d / "2"},
                        "Имя этой части изменено: по нему не найти остальные части\n" + (d / "2") +
                            "\nУкажите все части с --manual"};
           }},
          {"parts renamed into each other's place",
           [](const Parts& p, const TempDir& d) {
             // Swaps parts 2 and 3 through a third name, since a POSIX rename onto an existing
             // file would replace it and lose a part.
             std::filesystem::rename(p[1], d / "swap");
             std::filesystem::rename(p[2], p[1]);
             std::filesystem::rename(d / "swap", p[2]);
             return Run{{"join", p[0]},
                        "Номер в имени этой части не совпадает с номером в ней самой\n" + p[1]};
           }},
          {"a part of a split into four, by hand",
           [&](const Parts& p, const TempDir& d) {
             // EXPECT and not ASSERT: ASSERT returns without a value, which a lambda that returns
             // a Run does not allow.
             EXPECT_EQ(RunCli({"split", source, d / "four", "--parts", "4"}).exitCode, 0);
             std::string four2 = kolvex::PartFileName(d / "four", 2);
             return Run{{"join", "--manual", p[0], four2, p[2]},
                        "Эта часть из другого деления файла: в ней другое число частей\n" + four2};
           }},
          {"a part given twice under two names, by hand",
           [](const Parts& p, const TempDir& d) {
             // A hard link gives one file a second path, so comparing paths cannot reveal the
             // repetition; the files themselves must be compared.
             std::filesystem::create_hard_link(p[1], d / "again");
             return Run{{"join", "--manual", p[0], p[1], d / "again", p[2]},
                        "Этот файл уже взят в сборку под другим именем\n" + (d / "again")};
           }},
          {"the last part cut short",
           [&](const Parts& p, const TempDir&) {
             cutPart3(p);
             return Run{{"join", p[1]}, cut};
           }},
          {"the last part cut short, by hand",
           [&](const Parts& p, const TempDir&) {
             cutPart3(p);
             return Run{{"join", "--manual", p[2], p[0], p[1]}, cut};
           }},
          {"a part of another source of the same set tag",
           [&](const Parts& p, const TempDir&) {
             std::string part2 = ReadFile(p[1]);
             // Bytes 5 to 11 of a part hold the extension. The length 7 is passed because a string
             // built from the literal alone would end at its first zero, and then the part would
             // shrink and fail for its size instead.
             part2.replace(5, 7, std::string("iso\0\0\0\0", 7));
             WriteFile(p[1], part2);
             return Run{{"join", p[0]},
                        "Эта часть из другого деления файла: в ней другое расширение\n" + p[1]};
           }},
          {"a count of one, which no split writes",
           [&](const Parts& p, const TempDir&) {
             std::string part1 = ReadFile(p[0]);
             // Byte 12 is the digit for the number of parts, here 3 turned into 1.
             part1[12] = '1';
             WriteFile(p[0], part1);
             return Run{{"join", p[0]},
                        "Этот файл нельзя собрать: в нём неверно указано число частей\n" + p[0]};
           }},
          {"an extension naming another folder",
           [&](const Parts& p, const TempDir&) {
             outsideExtension(p);
             return Run{{"join", p[0]}, outside + p[0]};
           }},
          {"an extension naming another folder, by hand",
           [&](const Parts& p, const TempDir&) {
             outsideExtension(p);
             // Part 2 comes first on this command line, and the refusal names the first part it
             // was given.
             return Run{{"join", "--manual", p[1], p[0], p[2]}, outside + p[1]};
           }},
      };
  for (const auto& [what, prepare] : cases) {
    SCOPED_TRACE(what);
    TempDir set;
    TempDir work;
    ASSERT_EQ(RunCli({"split", source, set / "film", "--parts", "3"}).exitCode, 0);
    Parts parts;
    for (int k = 1; k <= 3; ++k) parts.push_back(kolvex::PartFileName(set / "film", k));
    Run c = prepare(parts, set);
    CliRun run = RunCli(c.args, {.cwd = work.Path(), .pendingInterrupt = false});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    // No --output was given, so a joined file would have appeared in this folder, the current one
    // of the run.
    EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
  }
}

// Info must find the faults for which a join refuses a set, and say so in its report with exit
// code 1, instead of calling the set complete.
TEST_F(Cli, InfoJudgesTheSetAsTheJoinDoes) {
  ASSERT_EQ(RunCli({"split", source, dir / "three", "--parts", "3"}).exitCode, 0);
  std::filesystem::resize_file(Part("three", 3), 14 + 500);
  CliRun cut = RunCli({"info", Part("three", 1)});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_TRUE(Contains(cut.out, "Набор частей неполон: размеры частей не сходятся")) << cut.out;

  ASSERT_EQ(RunCli({"split", source, dir / "two", "--parts", "2"}).exitCode, 0);
  CliRun two = RunCli({"info", Part("two", 1)});
  EXPECT_EQ(two.exitCode, 0);
  // A cut may fall anywhere, so two parts of any sizes can belong together. Info therefore admits
  // that it cannot tell, and still ends with 0.
  EXPECT_TRUE(Contains(two.out, "полон ли набор из двух частей, по размерам не узнать")) << two.out;

  // Part 2 of the same tag and count from a file of another extension.
  std::string other = ReadFile(Part("two", 2));
  other.replace(5, 7, std::string("iso\0\0\0\0", 7));
  WriteFile(Part("two", 2), other);
  CliRun mixed = RunCli({"info", Part("two", 1)});
  EXPECT_EQ(mixed.exitCode, 1);
  EXPECT_TRUE(Contains(mixed.out, Part("two", 2) + " — другое расширение")) << mixed.out;

  // One damaged byte: a count of 1, as if part 1 were the whole set.
  std::string one = ReadFile(Part("two", 1));
  one[12] = '1';
  WriteFile(Part("two", 1), one);
  CliRun single = RunCli({"info", Part("two", 1)});
  EXPECT_EQ(single.exitCode, 1);
  EXPECT_TRUE(Contains(single.out, "Этот файл нельзя собрать: в нём неверно указано число частей"))
      << single.out;
  // The word for "incomplete" ends in the same letters, so neither verdict may appear once the
  // count itself is wrong.
  EXPECT_FALSE(Contains(single.out, "полон"));

  // An extension that would retitle the terminal is shown, not obeyed.
  kolvex::ExtensionField field{};
  // Six characters: escape, "]0;x" and a bell, the sequence by which a terminal sets its window
  // title.
  std::copy_n("\x1B]0;x\x07", 6, field.begin());
  kolvex::PartHeader header = kolvex::BuildPartHeader({}, field, 2, 1);
  WriteFile(Part("odd", 1), std::string(header.begin(), header.end()) + "data");
  CliRun odd = RunCli({"info", Part("odd", 1)});
  EXPECT_EQ(odd.exitCode, 1);
  // The escape and the bell become one question mark each, and the printable characters between
  // them stay as they are.
  EXPECT_TRUE(Contains(odd.out, "Расширение:     ?]0;x?\n")) << odd.out;
  EXPECT_FALSE(Contains(odd.out, "\x1B"));
  EXPECT_TRUE(Contains(odd.out, "Этот файл нельзя собрать: в нём неверно указано расширение"));
}

// Puts control characters into folder, archive and record names and into the command word itself,
// then checks that they come out as question marks wherever a path is printed, on its own or
// inside a sentence.
TEST_F(Cli, ControlCharactersInAPathReachTheTerminalAsQuestionMarks) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows file name holds no control character";
#else
  // An escape sequence that would recolour the terminal, a bell, and CSI (U+009B).
  const std::string odd = "a\x1B[31m\x07\xC2\x9Bz";
  // One question mark for a character, not for a byte: U+009B is the two bytes C2 9B in UTF-8 and
  // gives a single "?".
  const std::string shown = "a?[31m??z";
  const std::string folder = dir / odd;
  const std::string shownFolder = dir / shown;
  kolvex::MakeFolder(folder);
  WriteFile(folder + "/f", "x");
  // Makes film1.ptz1 in the odd folder, which the cases below use as a part to describe, a name
  // already taken for a split and one taken for an archive.
  ASSERT_EQ(RunCli({"split", source, folder + "/film", "--parts", "2"}).exitCode, 0);
  // A record name is Windows-1251, which has no U+009B.
  WriteFile(dir / "odd.aiof", FileRecord("a\x1B[31m\x07z\\f", "x"));
  // Less than a record's head: the archive is damaged at its first record.
  WriteFile(folder + "/short.aiof", "xx");
  // On POSIX the backslash is part of the file's name, while in an archive it separates folders,
  // so the pack has to refuse it.
  WriteFile(folder + "/a\\b", "x");

  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Case& c : {
           Case{{"info", Part(odd + "/film", 1)}, "Часть:          " + shownFolder + "/film1.ptz1"},
           Case{{"info", folder + "/none"}, shownFolder + "/none"},
           Case{{"list", dir / "odd.aiof"}, "a?[31m?z/f\n"},
           Case{{"pack", dir / "new.aiof", folder + "/none"}, shownFolder + "/none"},
           // Refusals that weave the path into their sentence.
           Case{{"list", folder + "/short.aiof"},
                "Архив «" + shownFolder + "/short.aiof» повреждён"},
           Case{{"pack", dir / "new.aiof", folder + "/a\\b"},
                "«" + shownFolder + "/a\\b» есть знак"},
           Case{{"split", source, folder + "/film", "--parts", "2"}, shownFolder + "/film1.ptz1"},
           Case{{"join", "--manual", folder + "/f"}, shownFolder + "/f"},
           // A taken archive name the refusal names, and a folder the system
           // could not make, whose error the engine words.
           Case{{"pack", Part(odd + "/film", 1), source}, shownFolder + "/film1.ptz1"},
           Case{{"restore", dir / "odd.aiof", folder + "/none/x"}, shownFolder + "/none/x»"},
           // A line break in a path is not one in the message.
           Case{{"restore", dir / "odd.aiof", dir / "line\nbreak/x"}, dir / "line?break/x»"},
           Case{{odd}, "Неизвестная команда: " + shown},
       }) {
    SCOPED_TRACE(c.args[0]);
    CliRun run = RunCli(c.args);
    // Joined together, since info and list print the path in their output and the refusals on
    // standard error.
    const std::string all = run.out + run.err;
    EXPECT_TRUE(Contains(all, c.says)) << all;
    // C2 9B is looked for as a pair: 9B alone is also the second byte of the Cyrillic letter Л, D0
    // 9B, which is no control character.
    for (const char* control : {"\x1B", "\x07", "\xC2\x9B"}) EXPECT_FALSE(Contains(all, control));
  }
#endif
}

// The limit counts the whole part with its 14-byte header. Three parts of 300,000 bytes take
// 100,014 each, so that limit gives three and one byte less gives four, of 75,014. Two is the
// least, even where the file would fit whole. Seven parts need 42,858 + 14 = 42,872 bytes, so a
// limit of 1,000 is refused.
TEST_F(Cli, MaxSizeSplitsIntoTheFewestPartsThatFit) {
  WriteFile(dir / "mid.bin", PatternBytes(2050000));
  struct Case {
    std::string source;
    std::vector<std::string> options;
    int exitCode;
    int parts;         // written, when it went through
    std::string says;  // on standard error otherwise
  };
  const std::string mid = dir / "mid.bin";
  // film.avi holds 300,000 bytes: three parts of 100,000 and a header each.
  const std::vector<Case> cases = {
      {source, {"--max-size", "100014"}, 0, 3, ""},
      {source, {"--max-size", "100013"}, 0, 4, ""},
      {source, {"--max-size", "98K"}, 0, 3, ""},  // 100,352 bytes
      {source, {"--max-size", "97K"}, 0, 4, ""},
      {source, {"--max-size", "fat32"}, 0, 2, ""},
      {source, {"--max-size", "1G"}, 0, 2, ""},
      {mid, {"--max-size", "1M"}, 0, 2, ""},  // 1,048,576 bytes hold 1,025,014
      {mid, {"--max-size", "999999"}, 0, 3, ""},
      {source,
       {"--max-size", "1000"},
       1,
       0,
       "Части не больше 1 000 байт не получить и при семи частях: нужно не меньше 41,9 КиБ "
       "(42 872 байт) на часть\n"},
      {source, {"--max-size", "3", "--parts", "3"}, 2, 0, "ровно один"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[1]);
    TempDir out;
    std::vector<std::string> args{"split", c.source, out / "p"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.exitCode != 0) {
      EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    }
    // Goes through all the numbers a set can have, so a part too many is caught like one too few;
    // for a refused case `parts` is 0 and none may exist.
    for (int k = 1; k <= kolvex::MaxParts; ++k) {
      EXPECT_EQ(Exists(kolvex::PartFileName(out / "p", k)), k <= c.parts) << k;
    }
  }
  // None of these is a whole number above zero with a known unit. The one with ten nines is well
  // formed, but times 1,073,741,824 it passes the largest signed 64-bit number, and must be
  // refused rather than wrap around.
  for (const char* bad : {"0", "-5", "12X", "K", "1.5G", "fat16", "9999999999G", ""}) {
    SCOPED_TRACE(bad);
    CliRun run = RunCli({"split", source, dir / "x", "--max-size", bad});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, "Ожидается размер после --max-size")) << run.err;
  }
}

// Fakes the type and free space of the output folder's volume. A command whose output cannot fit
// must say so at the start and leave the folder empty; one that needs exactly the free space must
// go through.
TEST_F(Cli, AFolderOnFatOrTooFullRefusesBeforeAnythingIsWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "the file systems are faked through a preloaded library";
#else
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::int64_t fat = kolvex::FatLargestFile;
  WriteFile(dir / "big.avi", "");
  // Extends the empty file to 5 GiB without writing data, so on file systems with sparse files it
  // takes almost no room.
  std::filesystem::resize_file(dir / "big.avi", 5 * kGiB);
  ASSERT_EQ(RunCli({"pack", dir / "film.aiof", source}).exitCode, 0);
  TempDir out;
  // The type and the free space are given apart, so a case can fake one or both.
  const auto on = [&](std::optional<long> magic, std::optional<std::int64_t> freeBytes) {
    Surroundings faked;
    faked.volume = FakeVolume{out.Path(), magic, freeBytes, 1};
    return faked;
  };
  struct Case {
    std::vector<std::string> args;
    Surroundings surroundings;
    std::string err;
  };
  const kolvex::Volume fatVolume{.largestFile = fat, .kind = "FAT"};
  // For the cut at 4.5 GiB the message offers a range that suits both parts. The first part's data
  // may be at most the FAT limit less 14 bytes of header, and it must be at least 5 GiB less that,
  // so that the rest fits the second. The next case needs 5 GiB and two headers, 28 bytes more.
  const Case cases[] = {
      {{"split", dir / "big.avi", out / "p", "--cut", std::to_string(4 * kGiB + kGiB / 2)},
       on(kFatMagic, std::nullopt),
       PhraseOf(kolvex::TooLargeFileFault(kolvex::PartFileName(out / "p", 1),
                                          4 * kGiB + kGiB / 2 + 14, fatVolume)) +
           "\nДве части поместятся, если в первой будет от " + std::to_string(5 * kGiB - fat + 14) +
           " до " + std::to_string(fat - 14) + " байт\n"},
      // Two parts of 2.5 GiB each fit FAT, but not in the room left.
      {{"split", dir / "big.avi", out / "p", "--max-size", "fat32"},
       on(kFatMagic, kGiB),
       "Не хватает места в папке «" + out.Path() +
           "»: нужно 5,0 ГиБ (5 368 709 148 байт), свободно 1,0 ГиБ (1 073 741 824 байт)\n"},
      {{"restore", dir / "film.aiof", out / "r"},
       on(std::nullopt, 300000),
       PhraseOf(kolvex::NoRoomFault(out.Path(), 300001, 300000)) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CliRun run = RunCli(c.args, {}, c.surroundings);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    // This also lets the cases share one folder: each finds it as empty as the first did.
    EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
  }
  // Just as much as is free: the archive's record of film.avi, name and data.
  CliRun fits = RunCli({"pack", out / "a.aiof", source}, {}, on(kFatMagic, 16 + 8 + 300000));
  EXPECT_EQ(fits.exitCode, 0) << fits.err;
  // The other archive was packed on the real volume, so the faked one must not have changed a
  // byte.
  EXPECT_EQ(ReadFile(out / "a.aiof"), ReadFile(dir / "film.aiof"));
#endif
}

// Needs no files, so it does without the fixture. Help that was asked for is a success and goes to
// standard output, not to standard error.
TEST(CliHelp, EveryCommandExplainsItself) {
  for (std::string command : {"split", "join", "pack", "restore", "list", "info", "verify"}) {
    CliRun run = RunCli({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.out, "kolvex-cli " + command)) << command;
  }
}

}  // namespace
