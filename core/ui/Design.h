#pragma once

#include <QColor>
#include <QString>

// The design's fonts and colours, for every window. The fonts are families,
// given a pixel height by PixelFont; where the system lacks one, the program
// brings or names a stand-in.
inline const QString kDesignFont = QStringLiteral("MS Sans Serif");
// The item list's panel and its buttons.
inline const QString kItemListFont = QStringLiteral("Tahoma");

// The design's text colour, black, on the backgrounds it gives.
inline const QColor kDesignText{0, 0, 0};
inline const QColor kAqua{0x00, 0xFF, 0xFF};
inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kRed{0xFF, 0x00, 0x00};
// "Прекратить" in the split dialog.
inline const QColor kOrange{0xFF, 0x99, 0x33};
inline const QColor kItemListBackground{0x65, 0xB1, 0xB1};
inline const QColor kSplitBackground{0x48, 0xFF, 0xA4};
inline const QColor kCollectPartsBackground{0x00, 0xAA, 0xAA};
// The main window's gauge: its background and its bar.
inline const QColor kMainGaugeBackground{0x04, 0xFF, 0xCD};
inline const QColor kMainGaugeBar{0x09, 0x5B, 0xC1};
