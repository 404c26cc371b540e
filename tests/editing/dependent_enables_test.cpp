// The controls that follow their option boxes, and the mini-CA mode's colours,
// whoever changes the boxes.
#include "config/sync_colours.h"
#include "editing_fixture.h"

namespace alvo {
namespace {

using test::ClickCheckBox;

class DependentEnables : public test::EditingTest {
 protected:
  // The edits of inputs 2 to 5 for the switched-on state.
  std::vector<TEdit*> SwitchedOn() { return {main().Edit_IN2A, main().Edit_IN3A, main().Edit_IN4A, main().Edit_IN5A}; }
  std::vector<TEdit*> SwitchedOff() { return {main().Edit_IN2N, main().Edit_IN3N, main().Edit_IN4N, main().Edit_IN5N}; }
  // Input 1's edits are kept at the standard pair throughout, so any recolouring of them by the
  // mode fails here.
  void ExpectInputColours(TColor on, TColor off, const char* when) {
    for (TEdit* e : SwitchedOn()) EXPECT_EQ(e->Color(), on) << NameOf(e) << " " << when;
    for (TEdit* e : SwitchedOff()) EXPECT_EQ(e->Color(), off) << NameOf(e) << " " << when;
    EXPECT_EQ(main().Edit_IN1A->Color(), clSyncAlarm) << "input 1 is never recoloured, " << when;
    EXPECT_EQ(main().Edit_IN1N->Color(), clSyncNormal) << "input 1 is never recoloured, " << when;
  }
};

TEST_F(DependentEnables, TheSmsTextsFollowTheirBoxes) {
  const struct {
    TCheckBox* box;
    TEdit* text;
  } pairs[] = {{main().BoxPotw, main().EditPotw}, {main().BoxAutoTest, main().EditAutotest}};
  for (const auto& p : pairs) {
    // Each SMS text starts disabled while its box is unticked.
    EXPECT_FALSE(p.text->Enabled()) << NameOf(p.text);
    p.text->SetText(QStringLiteral("Test"));
    p.text->SetColor(clWindow);
    ClickCheckBox(p.box);
    EXPECT_TRUE(p.text->Enabled()) << NameOf(p.text);
    // A click by the user marks the box red.
    EXPECT_EQ(p.box->Color(), clRed) << NameOf(p.box);
    // As a read would leave it, then a change by the program (a read or a load).
    p.box->SetColor(clWindow);
    // A change by the program alone must also disable the text.
    p.box->SetChecked(false);
    EXPECT_FALSE(p.text->Enabled()) << NameOf(p.text);
    EXPECT_EQ(p.text->Text(), QStringLiteral("Test")) << "a disabled text keeps what it holds";
    EXPECT_EQ(p.text->Color(), clWindow) << NameOf(p.text);
    EXPECT_EQ(p.box->Color(), clRed) << NameOf(p.box) << ": its click handler marks it";
    p.box->SetChecked(true);
    EXPECT_TRUE(p.text->Enabled()) << NameOf(p.text);
  }
}

TEST_F(DependentEnables, MiniCaSwapsTheColoursOfInputsTwoToFive) {
  main().Edit_IN3A->SetText(QStringLiteral("Alarm"));
  main().Edit_IN5N->SetText(QStringLiteral("Spokój"));
  main().Edit_IN1A->SetColor(clSyncAlarm);  // input 1's marks are not the mode's business
  // Setting the text marks IN3A red. The mode switch must then repaint it anyway, overriding the
  // mark.
  ASSERT_EQ(main().Edit_IN3A->Color(), clRed);

  ClickCheckBox(main().BoxCA);
  ExpectInputColours(clSyncNormal, clSyncAlarm, "with the mode on");
  // Turning the mode on enables the signalling box but leaves it unticked.
  EXPECT_TRUE(main().BoxOut1sygn->Enabled());
  EXPECT_FALSE(main().BoxOut1sygn->Checked());

  // This text change marks IN2N red, but turning the mode off again repaints it to the standard
  // colour.
  main().Edit_IN2N->SetText(QStringLiteral("Cisza"));
  ClickCheckBox(main().BoxCA);
  ExpectInputColours(clSyncAlarm, clSyncNormal, "with the mode off again");
  EXPECT_FALSE(main().BoxOut1sygn->Enabled());
}

TEST_F(DependentEnables, TheMiniCaHandlerLeavesTheBoxItsOwnColour) {
  main().BoxCA->SetColor(clWindow);
  // A change by the program repaints the inputs but gives the box no mark.
  main().BoxCA->SetChecked(true);  // as a read or a load sets it, without the focus
  EXPECT_EQ(main().BoxCA->Color(), clWindow);
  ExpectInputColours(clSyncNormal, clSyncAlarm, "after a program change");
  main().BoxCA->SetChecked(false);
  EXPECT_EQ(main().BoxCA->Color(), clWindow);
  ExpectInputColours(clSyncAlarm, clSyncNormal, "after a program change back");
}

TEST_F(DependentEnables, ClearingTheModeDisablesThenClearsTheSignallingBox) {
  main().BoxCA->SetChecked(true);
  main().BoxOut1sygn->SetChecked(true);
  main().BoxOut1sygn->SetColor(clWindow);
  // Clearing the mode disables the signalling box and unticks it.
  main().BoxCA->SetChecked(false);
  EXPECT_FALSE(main().BoxOut1sygn->Enabled());
  EXPECT_FALSE(main().BoxOut1sygn->Checked());
  EXPECT_EQ(main().BoxOut1sygn->Color(), clWindow) << "unticked by the program, it takes no mark";
  main().BoxCA->SetChecked(true);
  EXPECT_TRUE(main().BoxOut1sygn->Enabled());
  EXPECT_FALSE(main().BoxOut1sygn->Checked());

  // An options block with the mode bit clear and the signalling bit set.
  main().BoxCA->SetChecked(false);
  // Ticked after the mode was cleared, as a block load may do, the box stays ticked but disabled.
  main().BoxOut1sygn->SetChecked(true);
  EXPECT_TRUE(main().BoxOut1sygn->Checked());
  EXPECT_FALSE(main().BoxOut1sygn->Enabled());
}

TEST_F(DependentEnables, TheSameStateAgainRunsNoHandler) {
  main().Edit_IN4A->SetText(QStringLiteral("Otwarte"));
  main().BoxPotw->SetColor(clWindow);
  // Both boxes are already unticked, so nothing is repainted: IN4A keeps the red mark from its
  // text change and BoxPotw keeps its colour.
  main().BoxCA->SetChecked(false);
  main().BoxPotw->SetChecked(false);
  EXPECT_EQ(main().Edit_IN4A->Color(), clRed) << "no mini-CA repaint";
  EXPECT_EQ(main().BoxPotw->Color(), clWindow);
}

}  // namespace
}  // namespace alvo
