#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

// Paths cross between the windows' text and the engine's bytes in the system's
// file-name encoding, so that any name the system holds survives the trip.
inline std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

inline QString ShownPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
