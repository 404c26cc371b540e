#pragma once
// Window controls with the properties and events the window code relies on.
//
// Event rules:
// - an edit's OnChange fires on every change of its text, by the user or by
//   the program, and not when the same text is assigned again;
// - a check box's OnClick fires on every change of its state, by the user or
//   by the program (a disabled box included), and not for the same state;
// - a list's item index set by the program fires nothing; its OnChange fires
//   on a user's pick or typing; OnCloseUp fires when its drop-down closes;
// - OnEnter fires when a control takes the focus and OnExit when the focus
//   moves to another control of the same window (not for menus, however they
//   are reached, speed buttons, other windows or other applications);
// - OnKeyPress sees each typed character first and may replace it by the
//   null character to drop it; a text an input method commits is typed
//   character by character the same way. A paste is not typed;
// - an edit holds only what Windows-1250 carries: a character it lacks, typed,
//   committed, pasted or dropped, becomes "?" in its place, as the line and the
//   files would carry it; OnKeyPress and the maximum length see that "?";
// - a key pressed with Alt or the Windows key, and without AltGr, types
//   nothing into an edit or a list's field, and OnKeyPress does not see it;
//   the key does whatever else it does (Alt with the arrow keys, for one).
// Captions, panel texts and hints are plain text, shown as they are: none is
// ever read as markup, whatever file name or reply it holds.
// Handlers set off by the program run inside the setter, so their exceptions
// return to the code that made the change; those set off by the user run
// under Application.Invoke.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "application.h"
#include "colors.h"

namespace alvo {

using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

// Shows the widget's hint for a tool-tip event, as plain text; false for any
// other event, or a hint Qt would show as it is anyway.
bool ShowPlainHint(QWidget& widget, QEvent* event);

// OnEnter and OnExit of a control that can take the focus.
class FocusEvents {
 public:
  virtual ~FocusEvents() = default;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
};

// Enter and exit events follow QApplication::focusChanged; installed once.
void InstallFocusTracking();

// The name the user knows a control by: its accessible name, else the caption
// of the label that names it, else its object name.
QString FieldTitle(const QWidget& control);

template <class QtBase>
class TControl : public QtBase {
 public:
  using QtBase::QtBase;

  QString Name() const { return this->objectName(); }
  TColor Color() const { return color_; }
  void SetColor(TColor color) {
    color_ = color;
    ApplyColor();
  }
  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool enabled) { this->setEnabled(enabled); }
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool visible) { this->setVisible(visible); }
  QString Hint() const { return this->toolTip(); }
  void SetHint(const QString& hint) { this->setToolTip(hint); }

 protected:
  bool event(QEvent* event) override { return ShowPlainHint(*this, event) || QtBase::event(event); }
  // Which palette role shows the colour, and whether the widget fills its background.
  void SetColorRole(TColor initial, QPalette::ColorRole role, bool fill) {
    color_ = initial;
    role_ = role;
    fill_ = fill;
  }
  void ApplyColor() {
    QPalette pal = this->palette();
    // A system colour is the system's for the state too: a disabled field's clWindow is the button face.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      pal.setColor(group, role_, ToQColor(color_, group == QPalette::Disabled));
    this->setPalette(pal);
    if (fill_) {
      // Filled in the role that shows the colour: a check box fills in its
      // button role otherwise, and its mark would show only round its square.
      this->setBackgroundRole(role_);
      this->setAutoFillBackground(true);
    }
  }

 private:
  TColor color_ = clBtnFace;
  QPalette::ColorRole role_ = QPalette::Window;
  bool fill_ = true;
};

class TEdit : public TControl<QLineEdit>, public FocusEvents {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  TNotifyEvent OnChange;
  TKeyPressEvent OnKeyPress;

  QString Text() const { return text(); }
  void SetText(const QString& text);
  // Bounds what the user can type or paste; text set by the program is never cut.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  bool Masked() const { return echoMode() == QLineEdit::Password; }
  void SetMasked(bool masked) { setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); }

  // Length of the text before the change being validated.
  qsizetype ShownLength() const { return shownLength_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Runs OnKeyPress on a typed character; false when it drops it or fails.
  bool PassesKeyPress(QChar& key);
  // What of `typed` a run of key presses would put in place of `replaced`
  // characters: each character through OnKeyPress, then the maximum length.
  QString Admitted(const QString& typed, qsizetype replaced);

  int maxLength_ = 0;
  qsizetype shownLength_ = 0;
  bool settingText_ = false;
};

class TCheckBox : public TControl<QCheckBox>, public FocusEvents {
  Q_OBJECT

 public:
  explicit TCheckBox(QWidget* parent = nullptr);

  TNotifyEvent OnClick;

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

 private:
  bool settingState_ = false;
};

// A drop-down list with an edit field.
class TComboBox : public TControl<QComboBox>, public FocusEvents {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);

  TNotifyEvent OnChange;
  TNotifyEvent OnCloseUp;

  QStringList Items() const;
  void SetItems(const QStringList& items);
  // -1 when no item is chosen; set by the program it fires nothing, and an
  // index outside the items chooses none and empties the text.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  QString Text() const { return currentText(); }
  void SetText(const QString& text);

 protected:
  void hidePopup() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int itemIndex_ = -1;
};

// Clicked by the mouse, and when focused by the space bar, Enter and the
// keypad's Enter. No button is a window's default: Enter elsewhere clicks nothing.
class TButton : public TControl<QPushButton>, public FocusEvents {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);
  TNotifyEvent OnClick;
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A flat button with a 32 x 32 picture that never takes the focus.
class TSpeedButton : public TControl<QToolButton> {
  Q_OBJECT

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);
  TNotifyEvent OnClick;
  void SetGlyph(const QPixmap& glyph);
};

// Sized to its caption, as its caption or font changes, unless a layout
// places it: a label placed by hand shows the whole of its caption.
class TLabel : public TControl<QLabel> {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);
  TNotifyEvent OnClick;
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);
  bool Underline() const { return font().underline(); }
  void SetUnderline(bool underline);
  void SetFontPointSize(int points);
  // The control this label names: focus and accessibility go to it.
  void SetFocusControl(QWidget* control) { setBuddy(control); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FitCaption();

  TColor fontColor_ = clBlack;
};

class TPanel : public TControl<QFrame> {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

class TGroupBox : public TControl<QGroupBox> {
  Q_OBJECT

 public:
  explicit TGroupBox(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }
};

class TTabSheet : public TControl<QWidget> {
  Q_OBJECT

 public:
  explicit TTabSheet(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_;
};

class TPageControl : public TControl<QTabWidget>, public FocusEvents {
  Q_OBJECT

 public:
  explicit TPageControl(QWidget* parent = nullptr);
  void AddSheet(TTabSheet* sheet);
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* sheet);
};

// A status bar with one panel.
class TStatusBar : public TControl<QFrame> {
  Q_OBJECT

 public:
  explicit TStatusBar(QWidget* parent = nullptr);
  QString PanelText() const;
  void SetPanelText(const QString& text);

 private:
  QLabel* panel_;
};

class TMenuItem : public QAction {
  Q_OBJECT

 public:
  TMenuItem(const QString& caption, QObject* parent);
  TNotifyEvent OnClick;
  QString Name() const { return objectName(); }
  QString Caption() const { return text(); }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
};

}  // namespace alvo
