/*
 * Builds a window of two panels, one with the commands and one with the item list, and runs the
 * commands from it. Both panels cover the whole client area, and SwitchPanels shows one in place
 * of the other. Splitting, joining, restoring and packing go through RunCommand, which holds busy_
 * while a command runs. A close asked for meanwhile sets closePending_, which the command can read
 * through Context() and RunCommand acts on at the end. Drops and pastes both pass through
 * TakeOffered.
 */
#include "app/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QShortcut>
#include <exception>

#include "app/HelpWindow.h"
#include "archive/ui/DroppedItems.h"
#include "archive/ui/PackCommand.h"
#include "archive/ui/RestoreCommand.h"
#include "core/ui/Controls.h"
#include "core/ui/Design.h"
#include "core/ui/FaultSentences.h"
#include "core/ui/ListMemo.h"
#include "splitset/ui/JoinCommand.h"
#include "splitset/ui/SplitCommand.h"

namespace {

constexpr QSize kDesignSize(484, 262);
// Keeps a widget's size and its distance from the bottom right corner: with the window 100 wider
// and 50 taller, Label1 moves from (17, 128) to (117, 178).
constexpr int kFollowCorner = Anchoring::Right | Anchoring::Bottom;

LabelButton* CommandLabel(const QString& text, QWidget* parent, const QColor& colour) {
  auto* label = new LabelButton(text, parent);
  label->setFont(PixelFont(kDesignFont, 16));
  SetTextColour(label, colour);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

QPushButton* WindowButton(const QString& text, QWidget* parent) {
  auto* button = new PushButton(text, parent);
  button->setFont(PixelFont(kDesignFont, 13));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

TForm1::TForm1(UserSeam& seam)
    : seam_(&seam), commandLayout_(kDesignSize), itemListLayout_(kDesignSize) {
  setWindowTitle(QStringLiteral("Kolvex"));
  setFont(PixelFont(kDesignFont, 16));
  SetBackground(this, kAqua);
  BuildCommandPanel();
  BuildItemListPanel();
  resize(kDesignSize);
  // The smallest client area of a 500 × 300 window with the usual frame.
  setMinimumSize(kDesignSize);
  // Files and folders dragged from a file manager are taken whichever panel shows.
  setAcceptDrops(true);
  // The design's order of the check box and the two buttons, with the captions,
  // which take the focus too, in their places from the top.
  SetTabOrder({Label1, Label3, CheckBox1, Label4, Label5, Button1, Button2});
  SetTabOrder({Memo1, Edit1, Panel4b, Panel5b, Panel3b});
}

// Defined here, where DroppedItems is a complete type, because unique_ptr needs that to delete it.
// As a member, Items goes before the QWidget base deletes the child widgets, Memo1 among them.
TForm1::~TForm1() = default;

void TForm1::BuildCommandPanel() {
  Panel1a = new QWidget(this);
  SetBackground(Panel1a, kAqua);

  Label2 = new NoticeLabel(QStringLiteral("Всё! Готово"), Panel1a);
  Label2->setFont(PixelFont(kDesignFont, 24));
  Label2->setAlignment(Qt::AlignCenter);
  SetTextColour(Label2, Qt::darkGreen);
  Label2->hide();
  // Label2 is declared as a QLabel, which has no clicked signal. The cast is not checked at run
  // time, so the object created above must remain a ClickLabel.
  connect(static_cast<ClickLabel*>(Label2), &ClickLabel::clicked, this, &TForm1::Label2Click);

  Label6 = new QLabel(
      QStringLiteral("Чтобы остановить процесс - удерживайте в нажатом состояние клавишу Ctrl"),
      Panel1a);
  Label6->setFont(PixelFont(kDesignFont, 11));
  Label6->setAlignment(Qt::AlignCenter);
  Label6->hide();

  Gauge1 = new QProgressBar(Panel1a);
  Gauge1->setFont(PixelFont(kDesignFont, 13));
  Gauge1->setTextVisible(false);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  SetGaugeColours(Gauge1, kMainGaugeBackground, kMainGaugeBar);
  Gauge1->setAccessibleName(QStringLiteral("Ход выполнения"));

  Label1 = CommandLabel(QStringLiteral("Разделить файл на части"), Panel1a, kNavy);
  Label3 = CommandLabel(QStringLiteral("Собрать части файла"), Panel1a, kNavy);
  CheckBox1 = new QCheckBox(QStringLiteral("Авт. сборка файла"), Panel1a);
  CheckBox1->setFont(PixelFont(kDesignFont, 13));
  SetTextColour(CheckBox1, kNavy);
  CheckBox1->setChecked(true);
  Label4 = CommandLabel(QStringLiteral("Собрать всё в один файл"), Panel1a, Qt::black);
  Label5 = CommandLabel(QStringLiteral("Восстановить файлы, папки"), Panel1a, Qt::black);
  Button2 = WindowButton(QStringLiteral("Справка"), Panel1a);
  Button1 = WindowButton(QStringLiteral("Закрыть"), Panel1a);

  connect(Label1, &LabelButton::clicked, this, &TForm1::Label1Click);
  connect(Label3, &LabelButton::clicked, this, &TForm1::Label3Click);
  connect(Label4, &LabelButton::clicked, this, &TForm1::Label4Click);
  connect(Label5, &LabelButton::clicked, this, &TForm1::Label5Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

  Anchoring& a = commandLayout_;
  a.Place(Panel1a, QRect(QPoint(0, 0), kDesignSize),
          Anchoring::Left | Anchoring::Top | Anchoring::Right | Anchoring::Bottom);
  // Tied to the top alone, so across the window it moves by half the growth and stays centred: 100
  // pixels wider takes x from 177 to 227.
  a.Place(Label2, {177, 16, 135, 29}, Anchoring::Top);
  a.Place(Label6, {45, 42, 391, 13}, Anchoring::Top);
  a.Place(Gauge1, {10, 64, 464, 20}, Anchoring::Left | Anchoring::Top | Anchoring::Right);
  a.Place(Label1, {17, 128, 201, 20}, kFollowCorner);
  a.Place(Label3, {17, 160, 169, 20}, kFollowCorner);
  a.Place(CheckBox1, {233, 163, 145, 17}, kFollowCorner);
  a.Place(Label4, {17, 200, 197, 20}, kFollowCorner);
  a.Place(Label5, {17, 232, 218, 20}, kFollowCorner);
  a.Place(Button2, {288, 227, 90, 25}, kFollowCorner);
  a.Place(Button1, {399, 227, 75, 25}, kFollowCorner);
}

void TForm1::BuildItemListPanel() {
  Panel1b = new QWidget(this);
  SetBackground(Panel1b, kItemListBackground);
  Panel1b->hide();

  Memo1 = new ListMemo(Panel1b);
  Memo1->setAccessibleName(QStringLiteral("Список файлов и папок"));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(PixelFont(kItemListFont, 13));
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Drops go to the window, not into the text (here or in the name field).
  Memo1->setAcceptDrops(false);
  Items = std::make_unique<DroppedItems>(Memo1);

  Label8 = new QLabel(QStringLiteral("Ввод имени файла"), Panel1b);
  Label7 = new QLabel(QStringLiteral("Перетащите в окно файлы папки "), Panel1b);
  Label8->setFont(PixelFont(kItemListFont, 13));
  Label7->setFont(PixelFont(kItemListFont, 13));
  Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Panel2b = new QWidget(Panel1b);
  SetBackground(Panel2b, kItemListBackground);
  Edit1 = new QLineEdit(Panel2b);
  Edit1->setAcceptDrops(false);
  Edit1->setAccessibleName(Label8->text());
  const QFont buttonFont = PixelFont(kItemListFont, 15);
  Panel4b = new ButtonPanel(QStringLiteral("Удалить"), Panel2b, buttonFont, kAqua);
  Panel5b = new ButtonPanel(QStringLiteral("Выполнить"), Panel2b, buttonFont, kAqua);
  Panel3b = new ButtonPanel(QStringLiteral("Закрыть"), Panel2b, buttonFont, kAqua);
  for (ButtonPanel* panel : {Panel4b, Panel5b, Panel3b}) panel->setCursor(Qt::PointingHandCursor);
  // Only "Удалить" sinks when pressed.
  Panel5b->StayRaised();
  Panel3b->StayRaised();

  connect(Panel4b, &ButtonPanel::clicked, this, &TForm1::Panel4bClick);
  connect(Panel5b, &ButtonPanel::clicked, this, &TForm1::Panel5bClick);
  connect(Panel3b, &ButtonPanel::clicked, this, &TForm1::Panel3bClick);
  // Anywhere on the panel but in the name field, where these keys edit the name.
  new QShortcut(QKeySequence::Delete, Panel1b, this, &TForm1::Panel4bClick,
                Qt::WidgetWithChildrenShortcut);
  new QShortcut(QKeySequence::Paste, Panel1b, this, &TForm1::PasteItems,
                Qt::WidgetWithChildrenShortcut);

  constexpr int kAll = Anchoring::Left | Anchoring::Top | Anchoring::Right | Anchoring::Bottom;
  constexpr int kWide = Anchoring::Left | Anchoring::Right;
  Anchoring& a = itemListLayout_;
  a.Place(Panel1b, QRect(QPoint(0, 0), kDesignSize), kAll);
  a.Place(Memo1, {1, 1, 482, 210}, kWide | Anchoring::Top);
  a.Place(Label8, {64, 214, 123, 16}, Anchoring::Left | Anchoring::Bottom);
  a.Place(Label7, {260, 214, 218, 16}, kFollowCorner);
  a.Place(Panel2b, {1, 231, 482, 30}, kWide | Anchoring::Bottom);
  // Children of Panel2b follow Panel2b, whose height never changes.
  a.Place(Edit1, {4, 2, 241, 24}, kWide | Anchoring::Top);
  // Panel2b widens with the window, so its children see the same growth. At 100 pixels more Edit1
  // ends at 345 and Panel4b starts at 351, which keeps the gap of 6.
  a.Place(Panel4b, {251, 3, 63, 25}, Anchoring::Right | Anchoring::Top);
  a.Place(Panel5b, {320, 3, 81, 25}, Anchoring::Right | Anchoring::Top);
  a.Place(Panel3b, {407, 3, 68, 25}, Anchoring::Right | Anchoring::Top);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The hidden panel's layout is applied too, so that it already fits when SwitchPanels shows it.
  commandLayout_.Apply(size());
  itemListLayout_.Apply(size());
}

CommandContext TForm1::Context() {
  // seam_ is dereferenced at each call, so a command started by ClickWithGivenFile gets the
  // temporary seam. The lambda reads closePending_ when it is called, not now, and so sees a close
  // asked for later. It holds `this` and must not outlive the window.
  return {this, *seam_, {Gauge1, Label6, Label2, [this] { return closePending_; }}};
}

void TForm1::RunCommand(const std::function<void()>& command) {
  // A second command is dropped, not queued. One can arrive here because a running command may
  // process events, as ProgressFrame does when asked whether to stop.
  if (busy_) return;
  busy_ = true;
  try {
    command();
  } catch (const kolvex::FileError& error) {
    seam_->ShowError(this, FileFaultSentence(error.Fault()));
  } catch (const std::exception& error) {
    seam_->ShowError(this, QString::fromUtf8(error.what()));
  }
  // Must come before close(), or closeEvent would refuse once more. A failure caught above reaches
  // this line too.
  busy_ = false;
  if (closePending_) close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // Stop the copy as Ctrl would, let the command close its files, then close.
    closePending_ = true;
    // An ignored close event leaves the window open, and with it the controls the command is
    // using. RunCommand calls close() again once the command has returned.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only where the drag was accepted. Any URL will do at this point;
  // TakeOffered later asks for a local file, so a dragged web link is accepted but adds nothing.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  TakeOffered(*event->mimeData());
}

void TForm1::TakeOffered(const QMimeData& offered) {
  const QList<QUrl> urls = offered.urls();
  // Shown as the system writes paths: Qt separates with "/" on Windows too.
  if (!urls.isEmpty() && urls.constFirst().isLocalFile()) {
    DropFile(QDir::toNativeSeparators(urls.constFirst().toLocalFile()));
  }
}

void TForm1::SwitchPanels(QWidget* shown, QWidget* hidden, QWidget* focus) {
  // Found out before anything changes, because hiding a panel makes Qt move the focus out of it.
  // The new panel is shown first, since a widget in a hidden panel cannot take the focus at once,
  // and the old one is hidden last. With no focus widget at all this is false and the focus is
  // left alone.
  const bool focusGoes = hidden->isAncestorOf(focusWidget());
  shown->show();
  if (focusGoes) focus->setFocus();
  hidden->hide();
}

void TForm1::Button1Click() {
  close();
}

void TForm1::Button2Click() {
  Label2->hide();
  // Lives on the stack, so it is destroyed when the handler returns, before its owner could delete
  // it as a child.
  TForm5 help(this, *seam_);
  seam_->RunDialog(help);
}

void TForm1::Label2Click() {
  Label2->hide();
}

void TForm1::Label1Click() {
  RunCommand([this] { SplitCommand(Context(), OpenDialog1, SaveDialog1); });
}

void TForm1::Label3Click() {
  // The check box is read as the join starts; changing it during the join does not affect that
  // run.
  RunCommand([this] { JoinCommand(Context(), OpenDialog2, SaveDialog1, CheckBox1->isChecked()); });
}

void TForm1::Label5Click() {
  RunCommand([this] { RestoreCommand(Context(), OpenDialog3, SaveDialog1); });
}

void TForm1::Panel5bClick() {
  RunCommand([this] {
    // The callback leaves it to PackCommand when to return to the command panel; until it is
    // called the item list stays up. The focus then goes to Label4, the caption that opens the
    // list.
    PackCommand(Context(), SaveDialog1, *Items, Edit1->text(),
                [this] { SwitchPanels(Panel1a, Panel1b, Label4); });
  });
}
