#pragma once

#include <QTranslator>

// The words Qt's own Russian translation leaves in English: the message boxes'
// "OK", which Russian Windows and desktops write "ОК", and the file list's type
// of a folder.
class RussianGaps : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override;
};

// Qt's own texts (the file dialog's labels and buttons, the message boxes'
// buttons, the text fields' context menus) in Russian while it lives: Qt's
// translation of them, the copy built into the program where there is one
// (Windows has no Qt of its own), otherwise the system's.
class RussianQtTexts {
 public:
  RussianQtTexts();
  // False when Qt's translation could not be had: its texts then stay English.
  bool Loaded() const { return loaded_; }

 private:
  QTranslator qt_;
  RussianGaps gaps_;
  bool loaded_ = false;
};
