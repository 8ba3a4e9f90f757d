// Makes a tree of many small files for bench/run, the same for the same count:
// folders nested up to 8 deep, about ten files to a folder, names of everyday
// length in Latin and Cyrillic letters, sizes mostly below a kilobyte, some of a few
// kilobytes, now and then up to three blocks of 24576 bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every machine.
class Random {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_ = 12;
};

const char* const kWords[] = {
    "report",  "notes",   "IMG",     "photo",  "scan",        "invoice", "backup",   "draft",
    "summary", "data",    "log",     "final",  "Отчёт",       "Фото",    "Документ", "Письмо",
    "Смета",   "договор", "заметки", "Анкета", "презентация", "Список",  "счёт",     "Копия",
};
const char* const kExtensions[] = {".txt", ".jpg", ".pdf", ".docx", ".csv", ".xml", ".log", ""};

std::string NameFor(Random& random, std::size_t number) {
  std::string name = kWords[random.Below(std::size(kWords))];
  name += random.Below(2) == 0 ? "_" : " ";
  if (random.Below(3) == 0) {
    name += kWords[random.Below(std::size(kWords))];
    name += '_';
  }
  // The number keeps names unique within a folder.
  name += std::to_string(number);
  return name;
}

std::size_t SizeFor(Random& random) {
  const std::size_t pick = random.Below(100);
  if (pick < 40) return random.Below(128);
  if (pick < 85) return 128 + random.Below(896);
  if (pick < 97) return 1024 + random.Below(11264);
  return 12288 + random.Below(5 * 12288);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_tree: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_tree FOLDER FILES\n");
    return 2;
  }
  const std::string top = argv[1];
  const std::size_t files = std::strtoull(argv[2], nullptr, 10);
  Random random;
  std::vector<char> pool(3 * 24576);
  for (char& c : pool) c = static_cast<char>(random.Next());

  struct Folder {
    std::string path;
    int depth;
  };
  std::vector<Folder> folders{{top, 0}};
  if (::mkdir(top.c_str(), 0777) != 0) Fail(top);
  // Each new folder goes below one met before that is less than 8 deep.
  const std::size_t wanted = files / 10 + 1;
  while (folders.size() < wanted) {
    const Folder& parent = folders[random.Below(folders.size())];
    if (parent.depth >= 8) continue;
    Folder folder{parent.path + "/" + NameFor(random, folders.size()), parent.depth + 1};
    if (::mkdir(folder.path.c_str(), 0777) != 0) Fail(folder.path);
    folders.push_back(std::move(folder));
  }
  for (std::size_t i = 0; i < files; ++i) {
    const std::string path = folders[random.Below(folders.size())].path + "/" + NameFor(random, i) +
                             kExtensions[random.Below(std::size(kExtensions))];
    const std::size_t size = SizeFor(random);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(path);
    const std::size_t from = random.Below(pool.size() - size + 1);
    if (size > 0 && ::write(fd, pool.data() + from, size) != static_cast<ssize_t>(size)) Fail(path);
    if (::close(fd) != 0) Fail(path);
  }
  return 0;
}
