#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Anchoring.h"
#include "core/ui/CommandContext.h"
#include "core/ui/UserSeam.h"

class ButtonPanel;
class DroppedItems;
class LabelButton;
class QCheckBox;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QLabel;
class QPushButton;

// The main window. Its commands get what they need through Context() and its
// file dialogs; its controls are public for the tests, which act on them as a
// user would.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(UserSeam& seam);
  ~TForm1() override;

  UserSeam& Seam() { return *seam_; }
  // What a command needs of this window: owner, seam, and the controls a long
  // operation shows itself on (a close asked for while a copy runs stops it as
  // Ctrl does).
  CommandContext Context();

  // Command panel.
  QWidget* Panel1a;
  QLabel* Label2;  // "Всё! Готово"
  QLabel* Label6;  // the Ctrl hint
  QProgressBar* Gauge1;
  LabelButton* Label1;
  LabelButton* Label3;
  QCheckBox* CheckBox1;
  LabelButton* Label4;
  LabelButton* Label5;
  QPushButton* Button2;
  QPushButton* Button1;

  // Item-list panel.
  QWidget* Panel1b;
  QPlainTextEdit* Memo1;
  QLabel* Label8;
  QLabel* Label7;
  QWidget* Panel2b;
  QLineEdit* Edit1;
  ButtonPanel* Panel4b;  // "Удалить"
  ButtonPanel* Panel5b;  // "Выполнить"
  ButtonPanel* Panel3b;  // "Закрыть"
  // The dropped items, shown in Memo1.
  std::unique_ptr<DroppedItems> Items;

  FileDialog OpenDialog1;  // split: the source
  FileDialog OpenDialog2;  // join: the first part
  FileDialog OpenDialog3;  // restore: the archive
  FileDialog SaveDialog1;  // shared by all four commands

  // Shows the window in the middle of the screen; once it runs, opens what the
  // program was handed (OpenGiven), as a click would start a command then.
  void ShowAndOpen(const QStringList& given);
  // Opens the files or folders handed over at start (as the system writes
  // paths): one part joins as though "Собрать части файла" were clicked and
  // that part chosen in its open dialog, one archive restores likewise, and
  // anything else goes into the item list as a drop of those paths would.
  void OpenGiven(const QStringList& paths);

  // Handlers of the window itself.
  void Button1Click();
  void Button2Click();
  void Label2Click();
  // Commands; each runs to its end inside its handler.
  void Label1Click();  // split
  void Label3Click();  // join
  void Label4Click();  // open the item list
  void Label5Click();  // restore
  // Item-list panel.
  void DropFile(const QString& path);
  // Ctrl+V: what a file manager copied comes in as a drop of it would.
  void PasteItems();
  void Panel3bClick();
  void Panel4bClick();  // also Delete
  void Panel5bClick();  // pack

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildCommandPanel();
  void BuildItemListPanel();
  // A drop and a paste alike: the first path offered, if it is a local one.
  void TakeOffered(const QMimeData& offered);
  // Shows one panel in place of the other. The focus, if it was on the panel
  // that goes, moves to `focus`, rather than to whatever Qt finds next.
  void SwitchPanels(QWidget* shown, QWidget* hidden, QWidget* focus);
  // Runs one command: not while another runs, with every failure shown as an
  // error report, and a close asked for meanwhile carried out afterwards.
  void RunCommand(const std::function<void()>& command);
  // Runs a command's handler with its open dialog answered by `path`.
  void ClickWithGivenFile(void (TForm1::*handler)(), const QString& path);

  // The window's seam; while a command runs with a handed-over file, one that
  // answers its open dialog with that file.
  UserSeam* seam_;
  bool busy_ = false;
  bool closePending_ = false;
  Anchoring commandLayout_;
  Anchoring itemListLayout_;
};
