// The red mark of a changed configuration control, by kind of control and
// by who changed it.
#include <QAbstractItemView>

#include "config/sync_colours.h"
#include "editing_fixture.h"
#include "app/main_window_lookup.h"

namespace alvo {
namespace {

using test::ClickCheckBox;
using test::Control;

class Marks : public test::EditingTest {
 protected:
  void TabOnto(QWidget* target) {
    for (int i = 0; i < 300 && !target->hasFocus(); ++i) Tab();
    ASSERT_TRUE(target->hasFocus()) << NameOf(target);
  }
  void PickItem(TComboBox* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTest::qWait(20);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
    QTest::qWait(20);
  }
  // The voice boxes of T3 and humidity, which carry no mark.
  std::vector<TCheckBox*> UnmarkedVoiceBoxes() {
    std::vector<TCheckBox*> boxes;
    for (const char* source : {"T3", "W"})
      for (int n = 1; n <= TMain::kTelephones; ++n)
        boxes.push_back(Control<TCheckBox>(main(), QStringLiteral("Box%1S%2").arg(QLatin1String(source)).arg(n)));
    return boxes;
  }
};

TEST_F(Marks, StartUpLeavesEveryMarkedControlUnmarked) {
  const auto all = MarkedWidgets();
  EXPECT_EQ(all.size(), 250u);
  for (const auto& m : all) EXPECT_NE(ColourOf(m.control), clRed) << NameOf(m.control);
  EXPECT_NE(main().Combo_operator->Color(), clRed);
  EXPECT_NE(main().Edit_haslo->Color(), clRed);
}

// What a file load does: values through the setters, no colour painted.
TEST_F(Marks, AProgramChangeMarksEditsAndClickedBoxesOnly) {
  for (const auto& m : MarkedWidgets()) {
    QWidget* w = m.control;
    const TColor before = ColourOf(w);
    bool marks = true;
    if (auto* edit = dynamic_cast<TEdit*>(w)) {
      edit->SetText(edit->Text() + QStringLiteral("7"));
    } else if (auto* list = dynamic_cast<TComboBox*>(w)) {
      list->SetItemIndex(3);
      marks = false;
    } else if (auto* box = dynamic_cast<TCheckBox*>(w)) {
      box->SetChecked(!box->Checked());
      // An option box is marked when it takes the focus; two of them also when they change.
      marks = m.kind != TMarkKind::mkOptionBox || box == main().BoxPotw || box == main().BoxAutoTest;
    }
    EXPECT_EQ(ColourOf(w), marks ? clRed : before) << NameOf(w);
  }
  const TColor password = main().Edit_haslo->Color();
  main().Edit_haslo->SetText(QStringLiteral("1111"));
  EXPECT_EQ(main().Edit_haslo->Color(), password);
  main().Combo_operator->SetItemIndex(2);
  EXPECT_EQ(main().Combo_operator->Color(), clSyncNumber);
}

TEST_F(Marks, TheDisabledVoiceBoxesOfTheReadings) {
  Bytes allTicked(TMain::kNotifyBytes, '\xFF');
  ASSERT_TRUE(main().DecodeNotifyMatrix(allTicked));
  for (const char* source : {"T1", "T2"}) {
    for (int n = 1; n <= TMain::kTelephones; ++n) {
      auto* box = Control<TCheckBox>(main(), QStringLiteral("Box%1S%2").arg(QLatin1String(source)).arg(n));
      EXPECT_FALSE(box->Enabled());
      EXPECT_EQ(box->Color(), clRed) << NameOf(box) << ": only the program changes it, and it is marked";
    }
  }
  for (TCheckBox* box : UnmarkedVoiceBoxes()) {
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(box->Color(), clBtnFace) << NameOf(box);
  }
  main().ClearMatrixMarks();
  for (TCheckBox* box : UnmarkedVoiceBoxes()) EXPECT_EQ(box->Color(), clWindow) << NameOf(box);
}

TEST_F(Marks, AReadEndsInSyncColoursALoadKeepsItsMarks) {
  // A read: every box set, then the whole matrix painted, changed or not.
  Bytes matrix(TMain::kNotifyBytes, '\0');
  matrix[3] = '\x40';  // IN2 voice, telephone 2
  main().NotifyBox(0, 1)->SetColor(clRed);  // IN1 SMS, telephone 1: red, and not changed by the read
  ASSERT_TRUE(main().DecodeNotifyMatrix(matrix));
  EXPECT_EQ(main().NotifyBox(3, 2)->Color(), clRed);
  main().ClearMatrixMarks();
  for (const auto& m : MarkedWidgets()) {
    if (m.kind == TMarkKind::mkMatrixBox) {
      EXPECT_EQ(ColourOf(m.control), clWindow) << NameOf(m.control);
    }
  }

  // A load: only the boxes it changes turn red, and a second load of the same marks nothing new.
  matrix[8] = '\x20';  // IN5 SMS, telephone 3
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(main().DecodeNotifyMatrix(matrix));
    for (const auto& m : MarkedWidgets()) {
      if (m.kind != TMarkKind::mkMatrixBox) continue;
      EXPECT_EQ(ColourOf(m.control), m.control == main().NotifyBox(8, 3) ? clRed : clWindow)
          << NameOf(m.control) << " after load " << load + 1;
    }
  }

  // The limits: rendered after a read, then painted; a display whose text stays is not marked.
  Bytes limits = main().EncodeLimitsBlock();
  limits[0] = 140;  // T1Min
  ASSERT_TRUE(main().DecodeLimitsBlock(limits));
  EXPECT_EQ(main().Edit_T1Min->Color(), clRed);
  EXPECT_EQ(main().Edit_T1Max->Color(), clWindow);
  main().ClearLimitMarks();
  EXPECT_EQ(main().Edit_T1Min->Color(), clWindow);
}

TEST_F(Marks, UserChangesOfEachKind) {
  // Typing one character and deleting it again: red, though the text is as before.
  Focus(main().Edit_Tel1);
  QTest::keyClick(main().Edit_Tel1, '5');
  QTest::keyClick(main().Edit_Tel1, Qt::Key_Backspace);
  EXPECT_EQ(main().Edit_Tel1->Text(), QString());
  EXPECT_EQ(main().Edit_Tel1->Color(), clRed);

  // A refused key changes nothing and marks nothing.
  Focus(main().Edit_Tel2);
  QTest::keyClick(main().Edit_Tel2, 'x');
  EXPECT_EQ(main().Edit_Tel2->Color(), clSyncNumber);

  // A matrix box clicked twice: red, in the state it had.
  TCheckBox* in4ToPhone3 = main().NotifyBox(6, 3);
  ASSERT_EQ(in4ToPhone3->Name(), QStringLiteral("BoxIN4T3"));
  ClickCheckBox(in4ToPhone3);
  ClickCheckBox(in4ToPhone3);
  EXPECT_FALSE(in4ToPhone3->Checked());
  EXPECT_EQ(in4ToPhone3->Color(), clRed);

  ClickCheckBox(main().T3send);
  EXPECT_EQ(main().T3send->Color(), clRed);

  // Threshold lists: a pick and typing mark; the operator list never turns red.
  PickItem(main().ComboOut1, 2);
  EXPECT_EQ(main().ComboOut1->ItemIndex(), 2);
  EXPECT_EQ(main().ComboOut1->Color(), clRed);
  Focus(main().ComboOut2);
  QTest::keyClick(main().ComboOut2->lineEdit(), 'x');
  EXPECT_EQ(main().ComboOut2->Color(), clRed);
  PickItem(main().Combo_operator, 3);
  EXPECT_EQ(main().Combo_operator->Color(), clSyncNumber);

  // The access password and the read-only limit displays take no mark from typing.
  Focus(main().Edit_haslo);
  QTest::keyClick(main().Edit_haslo, Qt::Key_Backspace);
  EXPECT_EQ(main().Edit_haslo->Color(), clWindow);
  Focus(main().Edit_T1Min);
  QTest::keyClick(main().Edit_T1Min, '1');
  EXPECT_EQ(main().Edit_T1Min->Text(), QStringLiteral("+2"));
  EXPECT_EQ(main().Edit_T1Min->Color(), clWindow);
}

TEST_F(Marks, TabbingThroughAnOptionBoxMarksIt) {
  Focus(main().Edit_Out2zal);
  TabOnto(main().BoxOut2Mono);
  Tab();
  EXPECT_FALSE(main().BoxOut2Mono->Checked());
  EXPECT_EQ(main().BoxOut2Mono->Color(), clRed);
  EXPECT_EQ(main().BoxOut2NC->Color(), clRed) << "tabbed through on the way";
  EXPECT_EQ(main().Edit_Out2wyl->Color(), clSyncNormal) << "an edit is marked by a change only";
  EXPECT_EQ(main().ComboOut2->Color(), clWindow);
}

TEST_F(Marks, AnOptionBoxIsMarkedByTakingTheFocusNotByChanging) {
  ClickCheckBox(main().BoxWyslijStan);
  EXPECT_TRUE(main().BoxWyslijStan->Checked());
  EXPECT_EQ(main().BoxWyslijStan->Color(), clRed);

  // Painted by a transfer while it keeps the focus, then toggled: it stays painted until it takes the focus again.
  main().BoxWyslijStan->SetColor(clWindow);
  main().BoxWyslijStan->SetChecked(false);
  QTest::keyClick(main().BoxWyslijStan, Qt::Key_Space);
  EXPECT_TRUE(main().BoxWyslijStan->Checked());
  EXPECT_EQ(main().BoxWyslijStan->Color(), clWindow);
  Tab();
  Focus(main().BoxWyslijStan);
  EXPECT_EQ(main().BoxWyslijStan->Color(), clRed);

  // The signalling box takes the focus, and so its mark, only in the mini-CA mode.
  ClickCheckBox(main().BoxOut1sygn);
  EXPECT_FALSE(main().BoxOut1sygn->hasFocus());
  EXPECT_EQ(main().BoxOut1sygn->Color(), clBtnFace);
  main().BoxCA->SetChecked(true);
  ClickCheckBox(main().BoxOut1sygn);
  EXPECT_TRUE(main().BoxOut1sygn->Checked());
  EXPECT_EQ(main().BoxOut1sygn->Color(), clRed);
}

}  // namespace
}  // namespace alvo
