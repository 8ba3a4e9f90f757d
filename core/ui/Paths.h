#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

// Paths cross between the windows' text and the engine's bytes. On Windows the
// engine takes UTF-8, so that every name survives, not only those of the local
// 8-bit code page Qt would encode to; elsewhere they go in the system's
// file-name encoding, so that any name the system holds survives the trip.
// Separators pass as they are: the system's dialogs give Windows' own, and a
// drop's path is made so where it comes in.
inline std::string LocalPath(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

inline QString ShownPath(const std::string& path) {
#ifdef _WIN32
  return QString::fromStdString(path);
#else
  return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}
