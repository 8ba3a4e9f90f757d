#pragma once

#include <string>
#include <string_view>

namespace kolvex {

// Texts and paths at the Windows system's calls: the program keeps UTF-8, the
// system takes UTF-16. Never through the ANSI code page, which cannot hold
// every name.

std::wstring Utf16Of(std::string_view utf8);
std::string Utf8Of(std::wstring_view utf16);

// The path made absolute by the system's own rules: "/" as "\", the current
// folder (of the drive) in front, "." and ".." parts resolved by the text;
// empty when the system cannot.
std::wstring FullPathOf(const std::wstring& path);

// A path as the file calls take it: absolute, its separators "\", and in the
// "\\?\" form (UNC paths as "\\?\UNC\server\share\..."), which lifts the
// 260-character limit and passes names through unchanged. The current folder
// and "." and ".." are resolved by the text first, as the system resolves them.
std::wstring SystemPathOf(const std::string& path);

}  // namespace kolvex
