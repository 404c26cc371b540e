#pragma once
// The whole program offscreen, with helpers that change the configuration
// controls the way a user does: focus, typed keys, pastes, Tab and clicks.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <vector>

#include "app/program_fixture.h"
#include "editing/modified_marks.h"
#include "support/check_box_click.h"

namespace alvo::test {

class EditingTest : public ProgramTest {
 protected:
  // Gives the control the focus as the window would: its OnEnter runs, and
  // OnExit of the control that had it.
  void Focus(QWidget* control) {
    control->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
  }
  // Types each character as a key press, a surrogate pair as one key as the
  // keyboard gives it; QTest's own keyClicks takes ASCII only.
  static void Type(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar ch = text[i];
      if (ch.unicode() < 128) {
        QTest::keyClick(w, ch.toLatin1());
      } else if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i++, 2), Qt::NoModifier);
      } else {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
  }
  // Text composed through an input method (dead keys, compose, an IME) and
  // committed to the edit in one event.
  static void Commit(QWidget* edit, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
  }
  // Empties the focused edit with the keyboard: select all, then Backspace.
  static void EraseByKeys(TEdit* edit) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  void Tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  }

  struct Marked {
    QWidget* control;
    TMarkKind kind;
  };
  // Every marked control of the window: the named ones of the table and the
  // matrix boxes of the marked bytes.
  std::vector<Marked> MarkedWidgets() {
    std::vector<Marked> all;
    for (const TMarkedControl& row : MarkedControls) {
      QWidget* w = main().findChild<QWidget*>(QString::fromLatin1(row.name));
      EXPECT_TRUE(w) << row.name;
      if (w) all.push_back({w, row.kind});
    }
    for (int byte = 0; byte < TMain::kNotifyBytes; ++byte) {
      if (!MatrixByteMarked(static_cast<std::size_t>(byte))) continue;
      for (int n = 1; n <= TMain::kTelephones; ++n) all.push_back({main().NotifyBox(byte, n), TMarkKind::mkMatrixBox});
    }
    return all;
  }
  static TColor ColourOf(QWidget* w) {
    if (auto* e = dynamic_cast<TEdit*>(w)) return e->Color();
    if (auto* b = dynamic_cast<TCheckBox*>(w)) return b->Color();
    if (auto* c = dynamic_cast<TComboBox*>(w)) return c->Color();
    ADD_FAILURE() << w->objectName().toStdString() << " has no colour";
    return 0;
  }
  static std::string NameOf(const QWidget* w) { return w->objectName().toStdString(); }
};

}  // namespace alvo::test
