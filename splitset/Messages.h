#pragma once

#include <cstdint>
#include <string>

// What the split and the join tell the user, in the window and on the command
// line alike.
namespace kolvex {

// A split or a join that failed removes the file it was writing; the name follows.
inline constexpr const char* UnfinishedPartText =
    "Неполная часть удалена, чтобы её не приняли за целую";
inline constexpr const char* UnfinishedJoinedFileText =
    "Неполный файл удалён, чтобы его не приняли за целый";

inline constexpr const char* TooSmallFileText = "В файле мало байт. Должно быть более 100 байт";
inline constexpr const char* UnstorableExtensionText =
    "Этот файл нельзя разделить: в расширении его имени есть недопустимые знаки";

// After the refusal of a part larger than its file system holds: how to split
// so that every part fits. The places take the first part's least and most
// bytes, or the count of parts.
inline constexpr const char* FittingCutText =
    "Две части поместятся, если в первой будет от {} до {} байт";
inline constexpr const char* MorePartsText = "Разделите файл на {} части: тогда каждая поместится";
inline constexpr const char* ManyMorePartsText =
    "Разделите файл на {} частей: тогда каждая поместится";
inline constexpr const char* NoCountFitsText =
    "Даже на семь частей этот файл не разделить так, чтобы каждая поместилась";

inline constexpr const char* NoPartsText =
    "В этой папке нет файлов, которые подлежат сборки в один файл";
inline constexpr const char* BadPartCountText =
    "Этот файл нельзя собрать: в нём неверно указано число частей";
inline constexpr const char* BadPartNumberText =
    "Этот файл нельзя собрать: в нём неверно указан номер части";
inline constexpr const char* BadExtensionText =
    "Этот файл нельзя собрать: в нём неверно указано расширение";
inline constexpr const char* ForeignPartText = "Эта часть файла, принадлежит другому файлу";
inline constexpr const char* PartChosenText = "Этот файл уже выбран";

// The automatic join finds the other parts by the digit in the chosen part's
// name. Each front end adds how to gather the parts by hand instead.
inline constexpr const char* RenamedPartText =
    "Имя этой части изменено: по нему не найти остальные части";

// A part of the set judged before the joined file is made; the window and the
// command line add the part's path.
inline constexpr const char* SameFileTwiceText = "Этот файл уже взят в сборку под другим именем";
inline constexpr const char* CountDiffersText =
    "Эта часть из другого деления файла: в ней другое число частей";
inline constexpr const char* ExtensionDiffersText =
    "Эта часть из другого деления файла: в ней другое расширение";
inline constexpr const char* OutOfPlaceText =
    "Номер в имени этой части не совпадает с номером в ней самой";
inline constexpr const char* IncompleteSetText =
    "Набор частей неполон: размеры частей не сходятся (деление прервано или часть повреждена)";

// The join meets bytes other than those the set's checksum file recorded at
// the split; the window and the command line add the part's path.
inline constexpr const char* PartDiffersText =
    "Содержимое этой части отличается от записанного при делении: часть повреждена или "
    "взята из другого деления";
inline constexpr const char* JoinedDiffersText =
    "Собранный файл отличается от записанного при делении, хотя каждая часть с записанным "
    "совпала: файл контрольных сумм не от этих частей";

}  // namespace kolvex
