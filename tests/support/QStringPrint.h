#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest show a QString as text when an expectation on it fails.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
