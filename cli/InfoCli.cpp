#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "splitset/JoinEngine.h"

namespace kolvex::cli {

namespace {

std::string Hex(const SetTag& tag) {
  std::string text;
  char byte[4];
  for (std::uint8_t b : tag) {
    std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ", b);
    text += byte;
  }
  return text;
}

std::string Digit(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte))
                                     : "0x" + std::to_string(byte);
}

// One sibling as the automatic join would find it.
struct Sibling {
  std::string path;
  bool present = false;
  std::optional<PartHeader> header;
  std::int64_t dataSize = -1;
};

// A finished split: parts 1 to N-1 hold the same size, the last one as much
// plus less than N bytes; two parts may be cut anywhere. No part is empty.
bool SizesConsistent(const std::vector<Sibling>& parts) {
  const int count = static_cast<int>(parts.size());
  for (const Sibling& part : parts) {
    if (part.dataSize < 1) return false;
  }
  if (count <= 2) return true;
  std::int64_t equal = parts.front().dataSize;
  for (int k = 1; k < count - 1; ++k) {
    if (parts[k].dataSize != equal) return false;
  }
  std::int64_t extra = parts.back().dataSize - equal;
  return extra >= 0 && extra < count;
}

}  // namespace

int Info(const Arguments& args) {
  if (args.names.size() != 1) throw UsageError("Нужно одно имя: ЧАСТЬ");
  const std::string& path = args.names[0];
  if (!FileExists(path)) throw Refusal("Нет такого файла: " + path);
  std::optional<PartHeader> header = ReadPartHeader(path);
  if (!header) throw Refusal("Файл короче заголовка части (14 байт): " + path);

  std::printf("Часть:          %s\n", path.c_str());
  std::printf("Метка набора:   %s\n", Hex(TagOf(*header)).c_str());
  std::printf("Расширение:     %s\n", ExtensionOf(*header).c_str());
  std::printf("Число частей:   %s\n", Digit((*header)[CountDigitOffset]).c_str());
  std::printf("Номер части:    %s\n", Digit((*header)[NumberDigitOffset]).c_str());

  std::optional<int> count = PartCountOf(*header);
  if (!count) {
    std::printf("Набор неполон: число частей в заголовке не от 1 до 7\n");
    return kRefused;
  }
  std::vector<Sibling> parts;
  bool complete = true;
  for (int k = 1; k <= *count; ++k) {
    Sibling part;
    part.path = SiblingPartPath(path, k);
    part.present = FileExists(part.path);
    if (part.present) {
      part.header = ReadPartHeader(part.path);
      if (part.header) part.dataSize = File::OpenRead(part.path).Size() - PartHeaderSize;
    }
    const char* state = !part.present                           ? "нет"
                        : !part.header                          ? "короче заголовка"
                        : TagOf(*part.header) != TagOf(*header) ? "другой набор"
                        : PartNumberOf(*part.header, *count) != k ? "другой номер"
                                                                  : "есть";
    complete = complete && std::string(state) == "есть";
    std::printf("  %d: %s — %s", k, part.path.c_str(), state);
    if (part.dataSize >= 0)
      std::printf(", данных %lld байт", static_cast<long long>(part.dataSize));
    std::printf("\n");
    parts.push_back(part);
  }
  if (complete && !SizesConsistent(parts)) {
    std::printf("Набор неполон: размеры частей не сходятся (деление было прервано?)\n");
    return kRefused;
  }
  std::printf(complete ? "Набор полон\n" : "Набор неполон\n");
  return complete ? kDone : kRefused;
}

}  // namespace kolvex::cli
