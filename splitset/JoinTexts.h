#pragma once

// What the join tells the user, in the window and on the command line alike.
namespace kolvex {

inline constexpr const char* NoPartsText =
    "В этой папке нет файлов, которые подлежат сборки в один файл";
inline constexpr const char* BadPartCountText =
    "Этот файл нельзя собрать: в нём неверно указано число частей";
inline constexpr const char* BadPartNumberText =
    "Этот файл нельзя собрать: в нём неверно указан номер части";
inline constexpr const char* ForeignPartText = "Эта часть файла, принадлежит другому файлу";
inline constexpr const char* PartChosenText = "Этот файл уже выбран";

}  // namespace kolvex
