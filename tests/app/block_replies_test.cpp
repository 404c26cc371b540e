// Replies of the simulated controller, requested through the real serial
// layer, landing in the main window's controls through the reply dispatcher.
#include "app/block_rows.h"
#include "app/control_snapshot.h"
#include "app/program_fixture.h"
#include "config/block_controls.h"
#include "config/options_block.h"
#include "config/smsc_presets.h"
#include "config/sync_colours.h"
#include "platform/ansi.h"
#include "sim/block_store.h"

namespace alvo {
namespace {

// Stores blocks in the simulated controller, asks for them through the main window as a download
// does, and checks the controls the reply dispatcher fills.
class BlockReplies : public test::ProgramTest {
 protected:
  void SetUp() override {
    sim::TLineOptions line;
    // Pacing is turned off in the simulated line before logging in, so the whole session runs
    // under these options.
    line.paced = false;
    sim.SetLineOptions(line);
    LogIn();
    // As a download does: no status poll between the reads.
    main().DisableStatusView();
  }

  // Replaces block k in the simulated controller's store; the next Read of k gets these bytes.
  void Store(int k, const Bytes& contents) {
    sim.WithController([&](sim::TSimController& c) { c.Store().SetBlock(k, contents); });
  }
  // Requests block k and waits for its reply, as a download does.
  void Read(int k) {
    // The command byte comes from the block number. WaitReply waits up to kReadBlockWait for a
    // reply to that same command, and the ASSERT ends the test if none comes.
    const std::uint8_t command = ReadBlockCommand(k);
    main().SendFrame(command, Bytes(kReadBlockPayload));
    ASSERT_TRUE(main().WaitReply(kReadBlockWait, command)) << "block " << k;
  }
  // Copies the controller options, sets a fixed reply for the command and writes them back. A
  // later call for the same command overwrites that entry.
  void Answer(std::uint8_t command, const Bytes& payload) {
    auto options = sim.ControllerOptions();
    options.fixedReplies[command] = payload;
    sim.SetControllerOptions(options);
  }
  void MarkRow(const TConfigBlock& row) { test::MarkRow(main().ConfigControls(), row); }
  void ExpectRowInSyncColours(const TConfigBlock& row) { test::ExpectSyncColours(main().ConfigControls(), row); }
  // Looks up the first control named in block k's row as an edit, so it fits only rows whose first
  // control is an edit.
  TEdit* EditOf(int k) { return main().ConfigControls().Edit(ConfigBlock(k).Controls.front().name); }
};

TEST_F(BlockReplies, EveryTextRowLandsInItsEditAndTakesItsSyncColour) {
  // Each text row gets its own number and Polish letters, so a text landing in another row's edit
  // would show.
  for (const TConfigBlock& row : ConfigBlocks) {
    if (row.Encoding != TBlockEncoding::beText) continue;
    const int k = row.Position();
    Store(k, sim::ToWindows1250("Tekst " + std::to_string(k) + " żółć"));
    MarkRow(row);
    Read(k);
    EXPECT_EQ(EditOf(k)->Text(), QStringLiteral("Tekst %1 żółć").arg(k));
    ExpectRowInSyncColours(row);
  }
}

TEST_F(BlockReplies, TextsAreCutAtTheirFirstZeroByteAndOtherwiseShownWhole) {
  const struct {
    Bytes stored;
    QString shown;
  } cases[] = {
      {Bytes("AB\0CD", 5), "AB"},
      {"ABCD", "ABCD"},
      {"", ""},
      {Bytes(100, 'x'), QString(100, QLatin1Char('x'))},  // longer than the edit lets anyone type
  };
  // Each case first sets the edit to "before", so an empty stored block proves the read clears it
  // rather than skipping it.
  for (const auto& c : cases) {
    EditOf(12)->SetText(QStringLiteral("before"));
    Store(12, c.stored);
    Read(12);
    EXPECT_EQ(EditOf(12)->Text(), c.shown);
    EXPECT_EQ(EditOf(12)->Color(), clSyncAlarm);
    // Encoding the row back must give the shown text's ANSI bytes, so whatever followed the zero
    // byte is dropped for good.
    EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(12)), ToAnsi(c.shown)) << "written back as shown";
  }
}

TEST_F(BlockReplies, PolishLettersArriveIntactAndTravelBackAsTheSameBytes) {
  const Bytes stored = sim::ToWindows1250("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ €");
  Store(33, stored);
  Read(33);
  EXPECT_EQ(main().Edit_T1a->Text(), QStringLiteral("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ €"));
  // The bytes encoded back equal the stored Windows-1250 bytes, so the text round-trips byte for
  // byte.
  EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(33)), stored);
}

TEST_F(BlockReplies, TheSmsCentreSelectsAPresetOnlyWhenFollowedByExactlyOneZeroByte) {
  const struct {
    Bytes stored;
    const char* shown;
    int preset;
  } cases[] = {
      {Bytes("+48790998250\0", 13), "+48790998250", 3},
      {"+48790998250", "+48790998250", kOtherOperator},
      {Bytes("+48790998250\0\0", 14), "+48790998250", kOtherOperator},
      {Bytes("+48501200777\0", 13), "+48501200777", 0},
      {Bytes("+48601000310\0", 13), "+48601000310", 2},
      {Bytes("+4860100031\0", 12), "+4860100031", kOtherOperator},
      {"", "", kOtherOperator},
  };
  const TColor listColour = main().Combo_operator->Color();
  for (const auto& c : cases) {
    // Preset 1 and a red edit before each read. A preset left at 1, or a red edit afterwards,
    // would mean the reply was not applied. Only one zero byte right after a known number selects
    // a preset. No zero byte, two zero bytes or a shorter number give kOtherOperator.
    main().Combo_operator->SetItemIndex(1);
    main().Edit_operator->SetColor(clRed);
    Store(2, c.stored);
    Read(2);
    EXPECT_EQ(main().Edit_operator->Text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(main().Combo_operator->ItemIndex(), c.preset) << c.shown;
    EXPECT_EQ(main().Edit_operator->Color(), clSyncNumber);
    // The list must keep the colour it had before the loop.
    EXPECT_EQ(main().Combo_operator->Color(), listColour) << "the list takes no colour";
    EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(2)), Bytes(c.shown)) << "written back without its zero byte";
  }
}

TEST_F(BlockReplies, TheMatrixTicksTheBoxOfEachBitAndPaintsAll176) {
  Bytes matrix(22, '\0');
  matrix[0] = '\x80';   // BoxIN1T1
  matrix[11] = '\xFF';  // the eight disabled voice boxes of T1
  matrix[14] = '\x80';  // BoxACT1, row "EX"
  matrix[21] = '\x01';  // BoxWS8
  // Box (5, 3) is ticked beforehand while byte 5 is zero, so the read must clear it as well as set
  // boxes.
  main().NotifyBox(5, 3)->SetChecked(true);
  MarkRow(ConfigBlock(kMatrixBlock));
  Store(kMatrixBlock, matrix);
  Read(kMatrixBlock);
  // Each of kNotifyBytes times kTelephones boxes must match its byte ANDed with TelephoneBit(n).
  // For example, byte 21 = 0x01 ticks BoxWS8.
  for (int byte = 0; byte < TMain::kNotifyBytes; ++byte)
    for (int n = 1; n <= TMain::kTelephones; ++n)
      EXPECT_EQ(main().NotifyBox(byte, n)->Checked(), (ByteAt(matrix, byte) & TelephoneBit(n)) != 0)
          << main().NotifyBox(byte, n)->Name().toStdString();
  EXPECT_TRUE(main().findChild<TCheckBox*>(QStringLiteral("BoxACT1"))->Checked());
  ExpectRowInSyncColours(ConfigBlock(kMatrixBlock));
  // The 22 bytes encode back unchanged.
  EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(kMatrixBlock)), matrix);
}

TEST_F(BlockReplies, TheOptionsBlockSetsEveryControlAndItsColours) {
  const Bytes options = BytesOf({0xFF, 10, 5, 5, 5, 5, 5, 0x1F, 24, 0, 1, 4, 8, 0x3F});
  MarkRow(ConfigBlock(kOptionsBlock));
  Store(kOptionsBlock, options);
  Read(kOptionsBlock);
  // For this payload, every box listed in the output-mode, option-flag and status-reply tables
  // must come out ticked.
  for (const TOptionBit& bit : kOutputModeBits) EXPECT_TRUE(main().ConfigControls().Box(bit.box)->Checked());
  for (const TOptionBit& bit : kOptionFlagBits) EXPECT_TRUE(main().ConfigControls().Box(bit.box)->Checked());
  for (const TOptionBit& bit : kStatusReplyBits) EXPECT_TRUE(main().ConfigControls().Box(bit.box)->Checked());
  EXPECT_EQ(main().Edit_LimitSMS->Text(), QStringLiteral("10"));
  EXPECT_EQ(main().Edit_LimitVoice->Text(), QStringLiteral("5"));
  for (TEdit* time : {main().Out1Czas, main().Out2Czas, main().Out3Czas, main().Out4Czas})
    EXPECT_EQ(time->Text(), QStringLiteral("5"));
  EXPECT_EQ(main().IleTest->Text(), QStringLiteral("24"));
  EXPECT_EQ(main().ComboOut1->Text(), QStringLiteral("Brak"));
  EXPECT_EQ(main().ComboOut2->Text(), QStringLiteral("T1 MIN"));
  EXPECT_EQ(main().ComboOut3->Text(), QStringLiteral("T2 MAX"));
  EXPECT_EQ(main().ComboOut4->Text(), QStringLiteral("Wil MAX"));
  ExpectRowInSyncColours(ConfigBlock(kOptionsBlock));
  // All 14 bytes encode back unchanged, so every field round-trips.
  EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(kOptionsBlock)), options);
}

TEST_F(BlockReplies, AnOptionsReadThatChangesTheOptionBoxesSetsOffTheirRules) {
  // Confirmation and test SMS on, the mini-CA mode on.
  Store(kOptionsBlock, BytesOf({0, 0, 0, 5, 5, 5, 5, 0x0B, 24, 0, 0, 0, 0, 0}));
  Read(kOptionsBlock);
  // Turning the mode on through a read enables the confirmation and autotest texts and the
  // signalling box, as a click would.
  EXPECT_TRUE(main().EditPotw->Enabled());
  EXPECT_TRUE(main().EditAutotest->Enabled());
  EXPECT_TRUE(main().BoxOut1sygn->Enabled());
  EXPECT_FALSE(main().BoxOut1sygn->Checked());
  for (TCheckBox* box : {main().BoxPotw, main().BoxAutoTest, main().BoxCA})
    EXPECT_EQ(box->Color(), clWindow) << box->Name().toStdString() << ": the read paints over its mark";
  // The texts of inputs 2 to 5 swap their colours with the mode; input 1 keeps them.
  EXPECT_EQ(main().Edit_IN2A->Color(), clSyncNormal);
  EXPECT_EQ(main().Edit_IN5N->Color(), clSyncAlarm);
  EXPECT_EQ(main().Edit_IN1A->Color(), clSyncAlarm);

  // The mode off again, with the signalling box's bit still set.
  Store(kOptionsBlock, BytesOf({0, 0, 0, 5, 5, 5, 5, 0x10, 24, 0, 0, 0, 0, 0}));
  // The second read changes the boxes back, so the rules run in reverse: texts disabled,
  // signalling box disabled though still ticked.
  Read(kOptionsBlock);
  EXPECT_FALSE(main().EditPotw->Enabled());
  EXPECT_EQ(main().EditPotw->Text(), QStringLiteral("OK")) << "a disabled text keeps its words";
  EXPECT_FALSE(main().EditAutotest->Enabled());
  EXPECT_TRUE(main().BoxOut1sygn->Checked());
  EXPECT_FALSE(main().BoxOut1sygn->Enabled());
  EXPECT_EQ(main().Edit_IN2A->Color(), clSyncAlarm);
  EXPECT_EQ(main().Edit_IN5N->Color(), clSyncNormal);

  // The same states again run no rule: the texts keep the colours their blocks gave them.
  main().Edit_IN3A->SetColor(clRed);
  // Reading the same bytes again changes no box, so no rule runs and the red stays.
  Read(kOptionsBlock);
  EXPECT_EQ(main().Edit_IN3A->Color(), clRed);
}

TEST_F(BlockReplies, TheLimitsBlockReplacesAndRendersAllThirteen) {
  // Thirteen bytes, one per edit in the table below. For example, byte 0 shows as -128 and byte
  // 255 as +127 in T1's two limits.
  const Bytes limits = BytesOf({0, 255, 128, 127, 129, 255, 150, 105, 130, 136, 4, 0, 100});
  MarkRow(ConfigBlock(kLimitsBlock));
  Store(kLimitsBlock, limits);
  Read(kLimitsBlock);
  const std::pair<TEdit*, const char*> shown[] = {
      {main().Edit_T1Min, "-128"},     {main().Edit_T1Max, "+127"},      {main().Edit_T2Min, "+0"},
      {main().Edit_T2Max, "-1"},       {main().Edit_T1Korekta, "-0,25"}, {main().Edit_T2Korekta, "-31,75"},
      {main().Edit_ACnap, "15,0V"},    {main().Edit_DCnap, "10,5V"},     {main().Edit_T3Min, "+2"},
      {main().Edit_T3Max, "+8"},       {main().Edit_T3Korekta, "+1,0"},  {main().Edit_WMin, "0"},
      {main().Edit_WMax, "100"},
  };
  for (const auto& [edit, text] : shown) EXPECT_EQ(edit->Text(), QString::fromLatin1(text)) << text;
  ExpectRowInSyncColours(ConfigBlock(kLimitsBlock));
  EXPECT_EQ(main().EncodeConfigBlock(ConfigBlock(kLimitsBlock)), limits);
}

// A reply shorter than its layout is not read at all: no value and no colour changes.
TEST_F(BlockReplies, AShortFixedLayoutReplyChangesNothing) {
  for (const int k : {kMatrixBlock, kOptionsBlock, kLimitsBlock}) {
    // The matrix, options and limits layouts take 22, 14 and 13 bytes.
    const std::size_t layout = k == kMatrixBlock ? 22 : k == kOptionsBlock ? 14 : 13;
    // Sizes 0, 1 and one short of the layout. The row is marked red on each pass, so a colour
    // change would show in the snapshot as well as a value change.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, layout - 1}) {
      MarkRow(ConfigBlock(k));
      const auto before = test::Snapshot(main());
      Store(k, Bytes(size, '\x55'));
      Read(k);
      // Changed returns an empty string when the two snapshots match.
      EXPECT_EQ(test::Changed(before, test::Snapshot(main())), "") << "block " << k << ", " << size << " bytes";
    }
  }
}

TEST_F(BlockReplies, RepliesWithoutABranchChangeNothing) {
  const auto before = test::Snapshot(main());
  // The controller's acknowledgement of a write.
  ASSERT_TRUE(main().SendAndWait(WriteBlockCommand(1), "1234", 10));
  // Commands this program has no branch for, answered by a later firmware.
  for (const int c : {104, 200, 252, 254, 255}) {
    const auto command = static_cast<std::uint8_t>(c);
    // Each reply holds a zero byte inside text, then 20 bytes of 0x7F. A branch reading it as a
    // text or a fixed layout would change a control.
    Answer(command, Bytes("AB\0CD", 5) + Bytes(20, '\x7F'));
    main().SendFrame(command, "x");
    ASSERT_TRUE(main().WaitReply(10, command)) << c;
  }
  EXPECT_EQ(test::Changed(before, test::Snapshot(main())), "");
  // None of these replies touches the version caption either.
  EXPECT_EQ(main().TextWersja->Caption(), QStringLiteral("ALVO v 1.3"));
}

TEST_F(BlockReplies, TheLoginReplyShowsTheVersionOfItsSecondByte) {
  // The version is 1.0 plus a tenth for each step of the second byte above '0' (0x30); the first
  // byte does not matter. For example, ':' is 10 steps, giving 2.0; 'A' is 17, giving 2.7; 0xFF is
  // 207, giving 21.7.
  const struct {
    Bytes reply;
    const char* caption;
  } cases[] = {
      {"T0", "ALVO v 1.0"}, {"T9", "ALVO v 1.9"}, {"T:", "ALVO v 2.0"}, {"TA", "ALVO v 2.7"},
      {"T\xFF", "ALVO v 21.7"}, {"N3", "ALVO v 1.3"},
      // Below "0", or no second byte: the caption stays as the last case left it.
      {"T\x2F", "ALVO v 1.3"}, {"T", "ALVO v 1.3"}, {"", "ALVO v 1.3"},
  };
  for (const auto& c : cases) {
    // Grey before each login. Black afterwards shows the reply set the caption, and grey shows it
    // was ignored.
    main().TextWersja->SetFontColor(clGray);
    Answer(cmdLogin, c.reply);
    main().SendFrame(cmdLogin, "5927");
    ASSERT_TRUE(main().WaitReply(kReplyWait, cmdLogin));
    EXPECT_EQ(main().TextWersja->Caption(), QString::fromLatin1(c.caption)) << c.reply;
    // A reply changes the caption only if it has a second byte of at least 0x30.
    const bool shown = c.reply.size() >= 2 && ByteAt(c.reply, 1) >= 0x30;
    EXPECT_EQ(main().TextWersja->FontColor(), shown ? clBlack : clGray) << c.reply;
  }
}

}  // namespace
}  // namespace alvo
