/*
 * Shows a fixed help text in a dialog with one button for the web site and one to close it. The
 * constructor builds the widgets, records their design rectangles in layout_ and sizes the window
 * to match; after that, resizeEvent has layout_ recompute them for each new size. The web address
 * goes out through seam_, which is a reference, so the seam must outlive the dialog.
 */
#include "app/HelpWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/ui/Controls.h"
#include "core/ui/Design.h"
#include "core/ui/UserSeam.h"

const QUrl TForm5::SiteAddress(QStringLiteral("https://kolvex.example.org/"));

// The constructor joins these entries with newlines, so an empty or blank entry shows as an empty
// line. Memo1 keeps its default wrapping: an entry too wide for it runs on into a further row.
const QStringList TForm5::HelpLines = {
    QStringLiteral("Программа быстро поделит большой файл от 100 байт на 2 разные"),
    QStringLiteral("по величине части или 3, 4, 5, 6, 7 равные части, а так же соберёт эти "),
    QStringLiteral("файлы в один файл. Поделённые части файла (видео файла) можно "),
    QStringLiteral("записать на несколько дисков, с последующей сборкой в один файл."),
    QStringLiteral(""),
    QStringLiteral("Программа быстро  соберёт папки, файлы в один файл  и также быстро"),
    QStringLiteral("их востановит (Сборка файлов происходит без их сжатия)."),
    QStringLiteral(""),
    QStringLiteral("Чтобы разделить файл щёлкните по надписи \"разделить файл на части\""),
    QStringLiteral("появится диалоговое окно открытия файла, откройте файл затем "),
    QStringLiteral("появится диалоговое окно  сохранения файла, сохраните части файла."),
    QStringLiteral("Появится окно  выбирите на сколько частей файл будет поделён, "),
    QStringLiteral("щёлкните по кнопке \"выполнить\" , файл будет поделён."),
    QStringLiteral("При сборке частей файлов в один файл имеется функция \"Авт. сборка  "),
    QStringLiteral("файла\" . Эта функция будет работать если имена файлов небыли  "),
    QStringLiteral("изменены и все файлы находятся в одной папке. Если эта функция  "),
    QStringLiteral("работать не будет, то уберите значок \"Авт. сборка  файла\" программа "),
    QStringLiteral("перейдёт на ручной поиск частей файлов."),
    QStringLiteral(" "),
    QStringLiteral("Для того чтобы поделённые части файла имели  значок программы, а "),
    QStringLiteral("так же в имени файлов отсутствовало расширение, необходимо в реестре "),
    QStringLiteral("прописать эту программу. Для этого откройте поделённый файл с "),
    QStringLiteral("расширением \"ptz1\"или собранный файл с расширением \"aiof\",появится"),
    QStringLiteral("окно , выберите программу \"Kolvex \"."),
    QStringLiteral(" "),
    QStringLiteral(" ")};

namespace {

// Serves both as the base size of layout_ and as the opening size. The two must agree, or the
// first layout would already shift the widgets.
constexpr QSize kDesignSize(525, 343);

QPushButton* HelpButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFont(PixelFont(kDesignFont, 13));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

TForm5::TForm5(QWidget* owner, UserSeam& seam) : QDialog(owner), seam_(seam), layout_(kDesignSize) {
  setWindowTitle(QStringLiteral("Справка"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(PixelFont(kDesignFont, 11));
  SetBackground(this, kAqua);

  Panel1 = new QWidget(this);
  SetBackground(Panel1, kAqua);
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setReadOnly(true);
  Memo1->setFont(PixelFont(kDesignFont, 13));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBackground(Memo1, kAqua);
  Memo1->setAccessibleName(QStringLiteral("Текст справки"));
  Memo1->setPlainText(HelpLines.join(QLatin1Char('\n')));
  Button2 = HelpButton(QStringLiteral("Сайт программы"), Panel1);
  Button1 = HelpButton(QStringLiteral("Закрыть"), Panel1);
  connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);

  constexpr int kAll = Anchoring::Left | Anchoring::Top | Anchoring::Right | Anchoring::Bottom;
  // Memo1 and the buttons are children of Panel1 and are placed from its corner. One layout still
  // serves them all, because Panel1 is tied to all four edges and grows exactly as the window
  // does: at a width of 625 Panel1 is 625 wide and Memo1 614.
  layout_.Place(Panel1, QRect(QPoint(0, 0), kDesignSize), kAll);
  layout_.Place(Memo1, {8, 8, 514, 290}, kAll);
  layout_.Place(Button2, {272, 312, 129, 25});
  layout_.Place(Button1, {424, 312, 75, 25});
  resize(kDesignSize);
  // Tab reaches the closing button before the web site button, although the latter stands further
  // left.
  setTabOrder(Memo1, Button1);
  setTabOrder(Button1, Button2);
}

void TForm5::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layout_.Apply(size());
}

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, as when a minimised window is restored.
  // Centring then would undo the place the user gave the window.
  if (!event->spontaneous()) CentreOnScreen(this);
}

void TForm5::Button1Click() {
  close();
}

void TForm5::Button2Click() {
  seam_.OpenUrl(SiteAddress);
}
