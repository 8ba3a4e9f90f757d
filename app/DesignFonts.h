#pragma once

#include <QList>
#include <QString>

// Where Debian's fonts-wine keeps its metric-compatible "Tahoma", outside the
// folders fontconfig searches.
inline const QString kWineFontFolder = QStringLiteral("/usr/share/wine/fonts");

// The windows are laid out in pixels for "MS Sans Serif" and "Tahoma". When the
// system lacks Tahoma, registers its files from `folder`, if there, for this
// program alone; when it lacks "MS Sans Serif", Tahoma (its outline successor
// on Windows, of nearly the same widths) stands in for it. Returns the ids of
// the fonts registered. With neither font at hand nothing changes, and the
// system's stand-in stays in use.
QList<int> UseDesignFonts(const QString& folder);
