#pragma once

// What the split and the join tell the user, in the window and on the command
// line alike.
namespace kolvex {

// Followed directly by the full path of the file that is in the way.
inline constexpr const char* NameTakenText = "Файл с таким именем уже существует.\r\n";

inline constexpr const char* NoPartsText =
    "В этой папке нет файлов, которые подлежат сборки в один файл";
inline constexpr const char* BadPartCountText =
    "Этот файл нельзя собрать: в нём неверно указано число частей";
inline constexpr const char* BadPartNumberText =
    "Этот файл нельзя собрать: в нём неверно указан номер части";
inline constexpr const char* ForeignPartText = "Эта часть файла, принадлежит другому файлу";
inline constexpr const char* PartChosenText = "Этот файл уже выбран";

}  // namespace kolvex
