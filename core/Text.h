#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvex {

// Paths and names are UTF-8. Rules that count characters (the part digit is the
// sixth character from the end, a name of six characters or fewer) count code
// points, not bytes, so a Cyrillic name is cut where a user would cut it.

std::size_t CharCount(std::string_view utf8);
// The text less its last n characters; empty when it has n or fewer.
std::string DropLastChars(std::string_view utf8, std::size_t n);
// The text with its nth character from the end (1 = the last) replaced by one byte.
std::string ReplaceCharFromEnd(std::string_view utf8, std::size_t nth, char replacement);

// A path's parts follow the system's rules: on POSIX "/" separates them; on
// Windows "\" and "/" both do, and a drive's ":" ends the folder part as well
// ("C:name" is name in the current folder of drive C:).
#ifdef _WIN32
inline constexpr std::string_view NameBreaks = "\\/:";
// What the program puts between a folder and a name.
inline constexpr char PathSeparator = '\\';
#else
inline constexpr std::string_view NameBreaks = "/";
inline constexpr char PathSeparator = '/';
#endif

// Where a path's last component begins: behind its last name break, or at 0.
std::size_t NameStart(std::string_view path);
// The last component of a path: the text after its last name break.
std::string FileNameOf(std::string_view path);
// The folder part of a path: the text up to its last name break, less that
// break when it is a separator that follows neither another break nor nothing
// ("/a/b" gives "/a", "/b" gives "/", "C:\b" gives "C:\", "C:b" gives "C:");
// "." when the path has no break.
std::string FolderPartOf(std::string_view path);
// The path of `name` in the folder `folder`, with a separator between them
// unless the folder ends in a name break already.
std::string JoinPath(std::string_view folder, std::string_view name);
// The path less the separators it ends with; a root keeps its own ("/", "C:\").
std::string WithoutTrailingSeparators(std::string path);
// The text behind the last '.' of a file name, without the dot; empty when the name has no dot.
std::string ExtensionOf(std::string_view fileName);
// The file name less its last '.' and what follows; the whole name when it has no dot.
std::string WithoutExtension(std::string_view fileName);

// A count with its thousands set apart by spaces: "1 073 741 838".
std::string GroupedDigits(std::int64_t count);
// A size as users read it, in the largest binary unit it reaches with one
// decimal, then exactly: "1,0 ГиБ (1 073 741 838 байт)"; below a KiB the
// bytes alone: "512 байт".
std::string ReadableSize(std::int64_t bytes);

}  // namespace kolvex
