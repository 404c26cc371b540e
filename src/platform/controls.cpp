#include "controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "ansi.h"

namespace alvo {

namespace {

// What the user may type, paste or drop: the text as the code page carries it,
// and at most the maximum length, except that a text already longer (set by
// the program) may still shrink.
class EditValidator : public QValidator {
 public:
  explicit EditValidator(TEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int& pos) const override {
    const QString carried = AnsiText(input);
    if (carried != input) {
      // The cursor stays after the same character.
      pos = static_cast<int>(std::min(AnsiText(input.left(pos)).size(), carried.size()));
      input = carried;
    }
    const int max = edit_->MaxLength();
    if (max > 0 && input.size() > max && input.size() > edit_->ShownLength()) return Invalid;
    return Acceptable;
  }

 private:
  TEdit* edit_;
};

FocusEvents* FocusEventsOf(QWidget* widget) {
  // Inner parts (a list's edit field, a tab bar) stand for their control.
  for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (auto* events = dynamic_cast<FocusEvents*>(w)) return events;
  }
  return nullptr;
}

QObject* AsObject(FocusEvents* events) { return dynamic_cast<QObject*>(events); }

// The character a key press types, as the window code's key filters see it.
QChar TypedCharacter(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // X11 gives Delete the text DEL (127), but the key types no character.
    case Qt::Key_Delete: return QChar();
    default: break;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key - Qt::Key_A + 1);
    return QChar();
  }
  const QString text = event->text();
  if (text.size() == 1 && !text[0].isNull()) return text[0];
  return QChar();
}

// Alt (or the Windows key) with a key gives a command, as on every desktop,
// never a character; X11 gives an AltGr letter without Alt, or with the group
// switch. Ctrl+Alt is no AltGr there either.
bool IsCommandKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return (modifiers & (Qt::AltModifier | Qt::MetaModifier)) && !(modifiers & Qt::GroupSwitchModifier) &&
         !event.text().isEmpty();
}

// A command key is handled as the same key carrying no text: it types
// nothing, and does what it does by its key code as before.
bool HandledAsCommand(QKeyEvent* event, const std::function<void(QKeyEvent*)>& handle) {
  if (!IsCommandKey(*event)) return false;
  QKeyEvent untyped(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QString(), event->isAutoRepeat(),
                    event->count(), event->device());
  untyped.setTimestamp(event->timestamp());
  handle(&untyped);
  event->setAccepted(untyped.isAccepted());
  return true;
}

}  // namespace

bool ShowPlainHint(QWidget& widget, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  // A tip Qt takes for markup (a tag or "&lt;" in its first line) is given to
  // it escaped, so it shows literally and nothing it names is ever loaded.
  const QString hint = widget.toolTip();
  if (!Qt::mightBeRichText(hint)) return false;
  const QString literal = QStringLiteral("<p style='white-space:pre'>") + hint.toHtmlEscaped() + QStringLiteral("</p>");
  QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), literal, &widget, QRect(),
                     widget.toolTipDuration());
  return true;
}

void InstallFocusTracking() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The menu bar takes the keyboard focus while it is worked by keys (Alt, or
  // Escape out of an open menu) and hands it back when left. To the window's
  // controls it never had it: the control it came from is where the next
  // move starts.
  static QPointer<QWidget> beforeMenu;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
    if (qobject_cast<QMenuBar*>(now)) {
      if (old && old->window() == now->window() && !qobject_cast<QMenuBar*>(old)) beforeMenu = old;
      return;
    }
    if (qobject_cast<QMenuBar*>(old)) {
      if (!now) return;  // another program's turn; the menu bar gets the focus back
      old = beforeMenu;
      beforeMenu = nullptr;
    }
    if (!old || !now || old->window() != now->window()) return;
    FocusEvents* from = FocusEventsOf(old);
    FocusEvents* to = FocusEventsOf(now);
    if (from == to) return;
    if (from) FireGuarded(from->OnExit, AsObject(from));
    if (to) FireGuarded(to->OnEnter, AsObject(to));
  });
}

QString FieldTitle(const QWidget& control) {
  if (!control.accessibleName().isEmpty()) return control.accessibleName();
  for (const QLabel* label : control.window()->findChildren<QLabel*>()) {
    if (label->buddy() != &control) continue;
    QString caption = label->text();
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char(' '))) caption.chop(1);
    if (!caption.isEmpty()) return caption;
  }
  return control.objectName();
}

// ---- TEdit ----

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
  SetColorRole(clWindow, QPalette::Base, false);
  setValidator(new EditValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    shownLength_ = text.size();
    if (!settingText_) FireGuarded(OnChange, this);
  });
}

void TEdit::SetText(const QString& text) {
  // Held as the code page carries it, as typed text is; a text decoded from
  // the code page stays exactly as it is.
  const QString carried = AnsiText(text);
  if (carried == this->text()) return;
  // The validator must take the program's text as valid, however long.
  shownLength_ = carried.size();
  settingText_ = true;
  setText(carried);
  settingText_ = false;
  Fire(OnChange, this);
}

bool TEdit::PassesKeyPress(QChar& key) {
  if (!OnKeyPress) return true;
  bool failed = true;
  Application.Invoke(this, [&] {
    OnKeyPress(this, key);
    failed = false;
  });
  return !failed && !key.isNull();
}

QString TEdit::Admitted(const QString& typed, qsizetype replaced) {
  QString admitted;
  const qsizetype before = text().size();
  const qsizetype kept = std::max<qsizetype>(0, before - replaced);
  // Each character the code page lacks is typed as one "?", a pair included.
  for (QChar key : AnsiText(typed)) {
    if (!PassesKeyPress(key)) continue;
    // As from the keyboard, a control character types no text.
    if (key.unicode() < 32 || key.unicode() == 127) continue;
    // Each character as its own key press: the first may shrink an over-long
    // text by replacing the selection, each later one must fit.
    const qsizetype after = kept + admitted.size() + 1;
    const qsizetype previous = admitted.isEmpty() ? before : kept + admitted.size();
    if (maxLength_ > 0 && after > maxLength_ && after > previous) continue;
    admitted += key;
  }
  return admitted;
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty() || isReadOnly()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // A commit is typing too: it gets what the keys would. The text being
  // composed is left to the edit; it joins the text only when committed.
  const qsizetype replaced = selectedText().size() + std::max(0, event->replacementLength());
  QInputMethodEvent admitted(event->preeditString(), event->attributes());
  admitted.setCommitString(Admitted(event->commitString(), replaced), event->replacementStart(),
                           event->replacementLength());
  QLineEdit::inputMethodEvent(&admitted);
  event->setAccepted(admitted.isAccepted());
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (HandledAsCommand(event, [this](QKeyEvent* untyped) { keyPressEvent(untyped); })) return;
  // One key that types several code units (an emoji, a composed sequence)
  // goes in character by character, through the same filter.
  if (event->text().size() > 1 && TypedCharacter(event).isNull() && !(event->modifiers() & Qt::ControlModifier) &&
      !isReadOnly()) {
    const QString admitted = Admitted(event->text(), selectedText().size());
    if (!admitted.isEmpty()) insert(admitted);
    event->accept();
    return;
  }
  const QChar typed = TypedCharacter(event);
  if (!typed.isNull()) {
    // A character the code page lacks is typed as "?", and the key filter sees it so.
    QChar key = AnsiText(QString(typed))[0];
    if (!PassesKeyPress(key)) {
      event->accept();
      return;
    }
    if (key != typed) {
      if (key.unicode() >= 32 && !isReadOnly()) {
        const qsizetype after = text().size() - selectedText().size() + 1;
        if (maxLength_ <= 0 || after <= maxLength_ || after <= shownLength_) insert(QString(key));
      }
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(QWidget* parent) : TControl<QCheckBox>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, true);
  connect(this, &QCheckBox::toggled, this, [this] {
    if (!settingState_) FireGuarded(OnClick, this);
  });
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == isChecked()) return;
  settingState_ = true;
  setChecked(checked);
  settingState_ = false;
  Fire(OnClick, this);
}

// ---- TComboBox ----

TComboBox::TComboBox(QWidget* parent) : TControl<QComboBox>(parent) {
  SetColorRole(clWindow, QPalette::Base, false);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  // Qt chooses the item matching the text when the edit field is left or
  // Return is pressed, and reports it as a pick: leaving "Brak" with no item
  // chosen would choose item 0. Typing chooses through textEdited below.
  disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
  connect(this, &QComboBox::activated, this, [this](int index) {
    itemIndex_ = index;
    FireGuarded(OnChange, this);
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing chooses the item whose text it matches, or none.
    itemIndex_ = findText(text, Qt::MatchFixedString);
    FireGuarded(OnChange, this);
  });
}

QStringList TComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  return items;
}

void TComboBox::SetItems(const QStringList& items) {
  const QString shown = currentText();
  clear();
  addItems(items);
  itemIndex_ = -1;
  setEditText(shown);
}

void TComboBox::SetItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < count()) ? index : -1;
  setCurrentIndex(itemIndex_);
  if (itemIndex_ < 0) setEditText(QString());
}

void TComboBox::SetText(const QString& text) { setEditText(text); }

void TComboBox::hidePopup() {
  QComboBox::hidePopup();
  // Qt applies a pick after closing the list; the close-up must see the pick.
  QMetaObject::invokeMethod(this, [this] { FireGuarded(OnCloseUp, this); }, Qt::QueuedConnection);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  if (HandledAsCommand(event, [this](QKeyEvent* untyped) { QComboBox::keyPressEvent(untyped); })) return;
  QComboBox::keyPressEvent(event);
}

// ---- buttons, labels, panels ----

TButton::TButton(QWidget* parent) : TControl<QPushButton>(parent) {
  SetColorRole(clBtnFace, QPalette::Button, false);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { FireGuarded(OnClick, this); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Qt clicks on Enter only for a default button; desktop buttons do so whenever focused.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    // One click a press, as the space bar gives: a held key's repeats would
    // start one exchange inside the wait of the last.
    if (!event->isAutoRepeat()) click();
    return;
  }
  TControl<QPushButton>::keyPressEvent(event);
}

TSpeedButton::TSpeedButton(QWidget* parent) : TControl<QToolButton>(parent) {
  SetColorRole(clBtnFace, QPalette::Button, false);
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  setIconSize(QSize(32, 32));
  connect(this, &QToolButton::clicked, this, [this] { FireGuarded(OnClick, this); });
}

void TSpeedButton::SetGlyph(const QPixmap& glyph) { setIcon(QIcon(glyph)); }

TLabel::TLabel(QWidget* parent) : TControl<QLabel>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, false);
  setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  FitCaption();
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitCaption();
}

namespace {

bool Holds(const QLayout& layout, const QWidget* widget) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == widget || (item->layout() && Holds(*item->layout(), widget))) return true;
  }
  return false;
}

}  // namespace

void TLabel::FitCaption() {
  const QWidget* parent = parentWidget();
  if (parent && parent->layout() && Holds(*parent->layout(), this)) return;
  resize(sizeHint());
}

void TLabel::SetFontColor(TColor color) {
  fontColor_ = color;
  QPalette pal = palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) pal.setColor(group, QPalette::WindowText, ToQColor(color));
  setPalette(pal);
}

void TLabel::SetUnderline(bool underline) {
  QFont f = font();
  f.setUnderline(underline);
  setFont(f);
}

void TLabel::SetFontPointSize(int points) {
  QFont f = font();
  f.setPointSize(points);
  setFont(f);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    FireGuarded(OnClick, this);
}

TPanel::TPanel(QWidget* parent) : TControl<QFrame>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, true);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TGroupBox::TGroupBox(QWidget* parent) : TControl<QGroupBox>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, false);
}

TTabSheet::TTabSheet(QWidget* parent) : TControl<QWidget>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, false);
}

TPageControl::TPageControl(QWidget* parent) : TControl<QTabWidget>(parent) {
  SetColorRole(clBtnFace, QPalette::Window, false);
}

void TPageControl::AddSheet(TTabSheet* sheet) { addTab(sheet, sheet->Caption()); }

TTabSheet* TPageControl::ActivePage() const { return dynamic_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* sheet) { setCurrentWidget(sheet); }

TStatusBar::TStatusBar(QWidget* parent) : TControl<QFrame>(parent), panel_(new QLabel(this)) {
  SetColorRole(clBtnFace, QPalette::Window, false);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 1, 4, 1);
  layout->addWidget(panel_);
  // The controller's text, shown as it is.
  panel_->setTextFormat(Qt::PlainText);
  // A disabled status bar takes no input but its text stays as readable.
  QPalette pal = panel_->palette();
  pal.setColor(QPalette::Disabled, QPalette::WindowText, pal.color(QPalette::Active, QPalette::WindowText));
  panel_->setPalette(pal);
}

QString TStatusBar::PanelText() const { return panel_->text(); }
void TStatusBar::SetPanelText(const QString& text) { panel_->setText(text); }

TMenuItem::TMenuItem(const QString& caption, QObject* parent) : QAction(caption, parent) {
  connect(this, &QAction::triggered, this, [this] { FireGuarded(OnClick, this); });
}

}  // namespace alvo
