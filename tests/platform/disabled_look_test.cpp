// A disabled control looks disabled on the program's light palette: boxes and
// plain edits are filled with the button face, as the desktop the window was
// drawn for fills them; a control with a colour of its own keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>

#include "platform/controls.h"
#include "platform/light_palette.h"

namespace alvo {
namespace {

const QColor kButtonFace = QColor(0xF0F0F0);

class DisabledLook : public ::testing::Test {
 protected:
  DisabledLook() : before_(QApplication::palette()) { UseLightPalette(); }
  ~DisabledLook() override { QApplication::setPalette(before_); }

 private:
  QPalette before_;
};

QImage Grabbed(QWidget& control, bool enabled) {
  control.setEnabled(enabled);
  return control.grab().toImage();
}

// The middle of an empty edit's field, or of a list's edit field.
QColor FieldColour(QWidget& control, bool enabled) {
  const QImage image = Grabbed(control, enabled);
  auto* combo = qobject_cast<QComboBox*>(&control);
  const QRect field = combo ? combo->lineEdit()->geometry() : control.rect();
  return image.pixelColor(field.center());
}

// The middle of a box's square.
QColor SquareColour(TCheckBox& box, bool enabled) {
  box.setEnabled(enabled);
  QStyleOptionButton option;
  option.initFrom(&box);
  const QRect square = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
  return box.grab().toImage().pixelColor(square.center());
}

TEST_F(DisabledLook, AnUntickedBoxDiffersFromAnEnabledOne) {
  // Before and after its block was read, when its colour is the window colour.
  for (bool synced : {false, true}) {
    SCOPED_TRACE(synced ? "painted clWindow" : "as created");
    TCheckBox box;
    box.resize(20, 20);
    if (synced) box.SetColor(clWindow);
    const QImage enabled = Grabbed(box, true);
    EXPECT_NE(Grabbed(box, false), enabled);
    EXPECT_EQ(SquareColour(box, false), kButtonFace);
    EXPECT_EQ(SquareColour(box, true), QColor(Qt::white));
  }
}

TEST_F(DisabledLook, APlainEditOrListIsFilledWithTheButtonFace) {
  const struct {
    const char* what;
    std::function<QWidget*()> make;
  } cases[] = {
      {"edit", [] { return new TEdit; }},
      {"edit painted clWindow", [] {
         auto* e = new TEdit;
         e->SetColor(clWindow);
         return e;
       }},
      {"list with an edit field", [] { return new TComboBox; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> control(c.make());
    control->resize(80, 22);
    EXPECT_EQ(FieldColour(*control, true), QColor(Qt::white));
    EXPECT_EQ(FieldColour(*control, false), kButtonFace);
  }
}

TEST_F(DisabledLook, AColourOfItsOwnStaysAndAReadOnlyEditStaysWhite) {
  for (TColor colour : {clRed, RGB(255, 255, 153)}) {
    TEdit edit;
    edit.resize(80, 22);
    edit.SetColor(colour);
    EXPECT_EQ(FieldColour(edit, false), ToQColor(colour));
  }
  TEdit readOnly;
  readOnly.resize(80, 22);
  readOnly.SetReadOnly(true);
  EXPECT_EQ(FieldColour(readOnly, true), QColor(Qt::white));
}

}  // namespace
}  // namespace alvo
