/*
 * Collects the parts of one set by hand, starting from the part the join already has. Each press
 * of "Добавить" runs AddPart, which reads the chosen file, has it judged against set_ and found_,
 * and either reports the fault or appends the part. found_ is the state the rest is derived from:
 * the count still missing, the memo's lines and the paths for the join. Once nothing is missing,
 * Panel2 replaces Panel1, and accepting the dialog makes Parts() ready to use.
 */
#include "splitset/ui/CollectPartsDialog.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <exception>

#include "core/ui/Controls.h"
#include "core/ui/Design.h"
#include "core/ui/FaultSentences.h"
#include "core/ui/ListMemo.h"
#include "core/ui/Paths.h"
#include "splitset/JoinEngine.h"

namespace {

constexpr QSize kClientSize(532, 293);

// Label1's text by the number of parts still to find.
QString PartsLeftText(int left) {
  // Indexed by the number left, 0 to 6: a set has at most 7 parts and one is found from the start.
  // Each text is written out because the Russian noun changes with the number.
  static const QString texts[] = {
      QStringLiteral("Все файлы найдены"),       QStringLiteral("Осталось найти 1 файл"),
      QStringLiteral("Осталось найти 2 файла"),  QStringLiteral("Осталось найти 3 файла"),
      QStringLiteral("Осталось найти 4 файла"),  QStringLiteral("Осталось найти 5 файлов"),
      QStringLiteral("Осталось найти 6 файлов"),
  };
  return texts[left];
}

}  // namespace

// `first` must carry a header. set_ copies it and lastNumber_ reads its digit from that copy ('3'
// gives 3), so set_ has to stay declared before lastNumber_, and `first` may be moved into found_
// only afterwards.
TForm3::TForm3(QWidget* owner, UserSeam& seam, kolvex::PartLook first)
    : QDialog(owner),
      seam_(seam),
      set_(*first.header),
      lastNumber_(set_[kolvex::NumberDigitOffset] - '0') {
  found_.push_back(std::move(first));
  setWindowTitle(QStringLiteral("Соберите части файла"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(PixelFont(kDesignFont, 11));
  SetBackground(this, kCollectPartsBackground);
  setFixedSize(kClientSize);

  Label1 = new QLabel(this);
  Label1->setGeometry(160, 24, 360, 20);
  Label1->setFont(PixelFont(kDesignFont, 16));
  SetTextColour(Label1, kNavy);

  Memo1 = new ListMemo(this);
  Memo1->setGeometry(8, 72, 513, 145);
  Memo1->setAccessibleName(QStringLiteral("Выбранные части"));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setFont(PixelFont(kDesignFont, 13));
  SetBackground(Memo1, kAqua);

  const QFont buttonFont = PixelFont(kDesignFont, 16);
  Panel1 = new ButtonPanel(QStringLiteral("Добавить"), this, buttonFont, kAqua);
  Panel1->setGeometry(136, 248, 113, 25);
  SetTextColour(Panel1, Qt::black);
  Panel2 = new ButtonPanel(QStringLiteral("Выполнить"), this, buttonFont, kAqua);
  Panel2->setGeometry(Panel1->geometry());  // where "Добавить" stands
  Panel2->setCursor(Qt::PointingHandCursor);
  SetTextColour(Panel2, kNavy);
  Panel2->hide();
  Panel3 = new ButtonPanel(QStringLiteral("Прекратить"), this, buttonFont, kAqua);
  Panel3->setGeometry(376, 248, 113, 25);
  Panel3->setCursor(Qt::PointingHandCursor);

  connect(Panel1, &ButtonPanel::clicked, this, &TForm3::Panel1Click);
  connect(Panel2, &ButtonPanel::clicked, this, &TForm3::Panel2Click);
  connect(Panel3, &ButtonPanel::clicked, this, &TForm3::Panel3Click);
  SetTabOrder({Memo1, Panel1, Panel2, Panel3});
}

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window system shows it again after a minimise; that is no new showing,
  // and what was collected must stay as it is.
  if (event->spontaneous()) return;
  CentreOnScreen(this);
  FormShow();
}

void TForm3::FormShow() {
  Panel1->show();
  Panel2->hide();
  Label1->setText(PartsLeftText(PartsLeft()));
  ShowMemo();
}

// Call this once the set is complete. The result has one slot per part found and the digit picks
// the slot ('1' goes to index 0), so a gap in the numbers would put a higher part past the end.
std::vector<std::string> TForm3::Parts() const {
  std::vector<std::string> parts(found_.size());
  for (const kolvex::PartLook& part : found_) {
    parts[(*part.header)[kolvex::NumberDigitOffset] - '1'] = part.path;
  }
  return parts;
}

// The count comes from the set's header: a set of 3 with just the first part found gives 2. This
// holds because a part is appended only after JudgePart finds no fault in it.
int TForm3::PartsLeft() const {
  return *kolvex::PartCountOf(set_) - static_cast<int>(found_.size());
}

// Falls back to the first part when the number has not been found; found_ is never empty, since
// the constructor puts one in.
const std::string& TForm3::PathOf(int number) const {
  for (const kolvex::PartLook& part : found_) {
    if ((*part.header)[kolvex::NumberDigitOffset] == '0' + number) return part.path;
  }
  return found_.front().path;
}

void TForm3::ShowMemo() {
  // One line a part, in the order found: its number digit and its path.
  QStringList lines;
  for (const kolvex::PartLook& part : found_) {
    lines << QChar((*part.header)[kolvex::NumberDigitOffset]) + QLatin1Char(' ') +
                 ShownPath(part.path);
  }
  Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

// Exceptions are stopped here because Qt does not support throwing out of a slot.
void TForm3::Panel1Click() {
  // A file that cannot be read leaves the dialog open and as it was.
  try {
    AddPart();
  } catch (const kolvex::FileError& error) {
    seam_.ShowError(this, FileFaultSentence(error.Fault()));
  } catch (const std::exception& error) {
    seam_.ShowError(this, QString::fromUtf8(error.what()));
  }
}

// Changes found_ only after the last check, so a cancelled dialog, a missing file, a read error or
// a refused part leaves the collection as it was.
void TForm3::AddPart() {
  ShowMemo();
  OpenDialog1.fileName = ShownPath(PathOf(lastNumber_));
  OpenDialog1.filter = PartFilesFilter;
  if (!seam_.ExecuteOpen(this, OpenDialog1)) return;
  std::string path = LocalPath(OpenDialog1.fileName);
  if (!kolvex::FileExists(path)) return;

  kolvex::PartLook part = kolvex::LookAtPart(path);
  // Only its header and identity are needed until the join opens it again.
  part.file.reset();
  const kolvex::PartVerdict verdict = kolvex::JudgePart(part, set_, found_);
  if (verdict.fault) {
    const kolvex::PartFault fault = *verdict.fault;
    const bool foundAlready =
        fault == kolvex::PartFault::Taken || fault == kolvex::PartFault::SameFile;
    // Place 0 is no part number, so it must not replace lastNumber_. Otherwise the next "Добавить"
    // opens at the path already found for this number.
    if (foundAlready && verdict.place != 0) lastNumber_ = verdict.place;
    seam_.ShowMessage(this, QString::fromUtf8(kolvex::ChosenPartFaultText(fault)));
    return;
  }
  lastNumber_ = verdict.place;
  found_.push_back(std::move(part));
  const bool complete = PartsLeft() == 0;
  // "Выполнить" takes the place of "Добавить", and the focus with it.
  const bool focusMoves = complete && focusWidget() == Panel1;
  // Panel2 is shown and focused before Panel1 is hidden: a hidden widget cannot take the focus,
  // and hiding the focused one would make Qt pass the focus on by itself.
  Panel2->setVisible(complete);
  if (focusMoves) Panel2->setFocus();
  Panel1->setVisible(!complete);
  Label1->setText(PartsLeftText(PartsLeft()));
  ShowMemo();
}

void TForm3::Panel2Click() {
  accept();
}

// Closing a QDialog rejects it, so whoever ran it sees a result other than Accepted and does not
// read Parts().
void TForm3::Panel3Click() {
  close();
}
