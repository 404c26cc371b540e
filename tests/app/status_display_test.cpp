// The live status display and the counter reset: the real window and serial
// component against the simulated controller.
#include <QTimer>

#include "app/program_fixture.h"
#include "config/status_rendering.h"
#include "main_window_lookup.h"
#include "support/held_replies.h"

namespace alvo {
namespace {

using test::Control;

// The examples of the display's edge cases, two replies that differ in every field.
TStatusReply FirstReply() {
  TStatusReply r;
  r.IoBits = 0x1F;
  r.EventBits = 0xC5;
  r.ModemState = 19;
  r.SignalLevel = 21;
  r.SmsToday = 7;
  r.CallsToday = 3;
  r.DcVoltage = 125;
  r.ExtVoltage = 5;
  r.T1Raw = 293;
  r.T2Raw = 0;
  r.ReadingStates = 0xC4;
  r.HumidityRaw = 555;
  // 32768 sets the top bit of the 16-bit value; EachPollRepaintsTheWholeDisplay expects this
  // reading as "-10,5". T2Raw 0 above is expected as empty text.
  r.T3Raw = 32768 + 105;
  r.HumidityState = 0x02;
  return r;
}

TStatusReply SecondReply() {
  TStatusReply r;
  r.IoBits = 0xE0;
  r.EventBits = 0x3F;
  r.ModemState = 20;
  // A signal level of 99 is expected as an empty gauge.
  r.SignalLevel = 99;
  r.SmsToday = 12;
  r.CallsToday = 0;
  r.DcVoltage = 0;
  r.ExtVoltage = 148;
  r.T1Raw = 1;
  r.T2Raw = 1023;
  r.ReadingStates = 0x3B;
  // The raw values of 64001 for humidity and T3 are expected to render as empty texts. Humidity
  // still takes its state's colour.
  r.HumidityRaw = 64001;
  r.T3Raw = 64001;
  r.HumidityState = 0xFD;
  return r;
}

// Fixture for the live status display, with pacing on the simulated line turned off.
class StatusDisplay : public test::ProgramTest {
 protected:
  StatusDisplay() {
    auto line = sim.LineOptions();
    line.paced = false;
    sim.SetLineOptions(line);
  }
  // Turns on the simulated controller's steady status. The counter-reset and log-out tests call it
  // before logging in.
  void Steady() {
    auto options = sim.ControllerOptions();
    options.steadyStatus = true;
    sim.SetControllerOptions(options);
  }
  void Answer(const Bytes& payload) {
    // Every later status poll gets this same payload until another one is set.
    sim.WithController([&](sim::TSimController& c) { c.Status().SetFixedReply(payload); });
  }
  void Answer(const TStatusReply& reply) { Answer(EncodeStatusReply(reply)); }
  // Counts status frames in the simulator's frame log, whether or not their replies have been
  // applied yet.
  std::size_t Polls() const { return FramesOf(cmdStatus).size(); }
  // Until n more polls have been answered and applied.
  bool PumpPolls(std::size_t n) {
    // The target is fixed before pumping. Waiting also for LinkBusy to return to 0 means the last
    // reply has been handled, not merely sent.
    const std::size_t target = Polls() + n;
    return PumpUntil([&] { return Polls() >= target && link().LinkBusy == 0; });
  }
  bool ShowsSms(const char* caption) {
    // SmsToday differs between the replies these tests set, so this caption shows which reply has
    // been painted.
    return PumpUntil([&] { return main().LabelSMS->Caption() == QString::fromLatin1(caption); });
  }

  // Every control as every step of the display paints it for this reply.
  void ExpectShown(const TStatusReply& reply) {
    // Each display step is re-derived through PaintStep and compared with the live control.
    // Controls that Control cannot find are skipped.
    for (const TStatusStep& step : StatusSteps) {
      const TStatusPaint paint = PaintStep(step, reply);
      const QString name = QString::fromLatin1(step.control);
      const QString text = QString::fromUtf8(paint.text);
      const std::string where = step.control;
      switch (step.target) {
        case TStatusTarget::tgLampColour:
          if (auto* lamp = Control<TPanel>(main(), name)) {
            EXPECT_EQ(lamp->Color(), paint.colour) << where;
          }
          break;
        case TStatusTarget::tgReadingColour:
          if (auto* edit = Control<TEdit>(main(), name)) {
            EXPECT_EQ(edit->Color(), paint.colour) << where;
          }
          break;
        case TStatusTarget::tgReadingText:
          if (auto* edit = Control<TEdit>(main(), name)) {
            EXPECT_EQ(edit->Text(), text) << where;
          }
          break;
        case TStatusTarget::tgCaption:
          if (auto* label = Control<TLabel>(main(), name)) {
            EXPECT_EQ(label->Caption(), text) << where;
          }
          break;
        case TStatusTarget::tgModemText:
          if (auto* bar = Control<TStatusBar>(main(), name)) {
            EXPECT_EQ(bar->PanelText(), text) << where;
          }
          break;
        case TStatusTarget::tgGaugePosition:
          if (auto* gauge = Control<TGauge>(main(), name)) {
            // Gauge positions above 20 are expected as 20, matching the clamp the window shows.
            EXPECT_EQ(gauge->Progress(), std::min(paint.position, 20)) << where;
          }
          break;
        case TStatusTarget::tgEnabled:
          if (auto* button = Control<TSpeedButton>(main(), name)) {
            // Only enabling is checked. A step never expects a button to be disabled.
            EXPECT_TRUE(button->Enabled()) << where;
          }
          break;
      }
    }
  }
  // The look after log-out: grey lamps and readings, empty counters, an empty gauge, a hidden
  // status bar and disabled transfer icons.
  void ExpectLoggedOutLook() {
    for (TPanel* lamp : {main().PanelIN1, main().PanelIN2, main().PanelIN3, main().PanelIN4, main().PanelIN5,
                         main().PanelPK, main().PanelOut2, main().PanelOut3, main().PanelOut4, main().PanelFab})
      EXPECT_EQ(lamp->Color(), clBtnFace) << lamp->Name().toStdString();
    for (TEdit* reading : {main().Temp1, main().Temp2, main().Temp3, main().Wilg, main().Udc, main().Uac})
      EXPECT_EQ(reading->Color(), clGray) << reading->Name().toStdString();
    EXPECT_FALSE(main().StatusBar->Visible());
    EXPECT_EQ(main().LabelSMS->Caption(), QString());
    EXPECT_EQ(main().LabelVoice->Caption(), QString());
    EXPECT_EQ(main().BarRSSI->Progress(), 0);
    EXPECT_FALSE(main().Icon_get->Enabled());
    EXPECT_FALSE(main().Icon_put->Enabled());
  }
};

TEST_F(StatusDisplay, EachPollRepaintsTheWholeDisplay) {
  Answer(FirstReply());
  LogIn();
  // Checked right after LogIn, before ShowsSms waits for the first reply to be painted.
  EXPECT_FALSE(main().Icon_get->Enabled()) << "not before the first status reply";
  EXPECT_FALSE(main().Icon_put->Enabled());
  ASSERT_TRUE(ShowsSms("7 z"));
  ExpectShown(FirstReply());
  // The examples, as a person reads them.
  EXPECT_EQ(main().LabelZd->Caption(), QStringLiteral("Zd: 5"));
  EXPECT_EQ(main().PanelOut4->Color(), clRed);
  EXPECT_EQ(main().PanelFab->Color(), clLime);
  EXPECT_EQ(main().StatusBar->PanelText(), QStringLiteral("Połączony z siecią GSM"));
  EXPECT_EQ(main().BarRSSI->Progress(), 20);
  EXPECT_EQ(main().Temp1->Text(), QStringLiteral("+21,5"));
  EXPECT_EQ(main().Temp1->Color(), clSkyBlue);
  EXPECT_EQ(main().Temp2->Text(), QString());
  EXPECT_EQ(main().Temp3->Text(), QStringLiteral("-10,5"));
  EXPECT_EQ(main().Wilg->Text(), QStringLiteral("55,5%"));
  EXPECT_EQ(main().Udc->Text(), QStringLiteral("12,5V"));
  EXPECT_EQ(main().Uac->Text(), QStringLiteral("0,5V"));
  EXPECT_EQ(main().Uac->Color(), clRed);
  EXPECT_EQ(main().LabelVoice->Caption(), QStringLiteral("3 z"));

  Answer(SecondReply());
  ASSERT_TRUE(ShowsSms("12 z"));
  ExpectShown(SecondReply());
  EXPECT_EQ(main().PanelIN1->Color(), clRed);
  EXPECT_EQ(main().PanelPK->Color(), clRed);
  EXPECT_EQ(main().StatusBar->PanelText(), QString());
  EXPECT_EQ(main().BarRSSI->Progress(), 0);
  EXPECT_EQ(main().Temp1->Text(), QStringLiteral("-49,8"));
  EXPECT_EQ(main().Temp3->Text(), QString());
  EXPECT_EQ(main().Wilg->Text(), QString());
  EXPECT_EQ(main().Wilg->Color(), clLime) << "a reading without a value still takes its state's colour";

  // The same reply again repaints what was changed meanwhile: nothing is compared with what is shown.
  main().PanelIN1->SetColor(clBtnFace);
  main().Temp1->SetText(QStringLiteral("?"));
  ASSERT_TRUE(PumpPolls(2));
  ExpectShown(SecondReply());
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(StatusDisplay, TheSignalGaugeThroughTheWindow) {
  LogIn();
  const struct {
    int level, shown;
  } cases[] = {{0, 0}, {15, 15}, {20, 20}, {21, 20}, {22, 20}, {23, 20}, {98, 20}, {99, 0}, {100, 20}};
  for (const auto& c : cases) {
    TStatusReply r = FirstReply();
    r.SignalLevel = static_cast<std::uint8_t>(c.level);
    // Setting SmsToday to the level gives each case its own caption, so ShowsSms waits for that
    // exact reply.
    r.SmsToday = static_cast<std::uint8_t>(c.level);  // tells the replies apart
    Answer(r);
    ASSERT_TRUE(ShowsSms(DailyCountCaption(r.SmsToday).c_str())) << c.level;
    EXPECT_EQ(main().BarRSSI->Progress(), c.shown) << c.level;
  }
}

// The modem state is driven by boot time rather than wall time, so each poll jumps ahead
// regardless of how fast the machine runs.
TEST_F(StatusDisplay, TheSimulatedUnitComesAliveAfterLogIn) {
  LogIn();
  // The modem starts up as the user watches, four states on at each poll: at
  // a pace in real time a slow machine would poll too seldom to see them.
  constexpr auto kStep = std::chrono::hours(1);
  sim.WithController([&](sim::TSimController& c) {
    c.Status().SetModemStep(kStep);
    c.Status().Boot(sim::Clock::now());
  });
  int polls = 0;
  const auto dispatch = link().HandleReply;
  // The original handler is captured by value and called first. After each status reply the
  // simulated boot time is moved further into the past.
  link().HandleReply = [&, dispatch](std::uint8_t command, const Bytes& payload) {
    dispatch(command, payload);
    if (command != cmdStatus) return;
    // After the third poll, for example, up is 4 × 3 × kStep = 12 hours. The unit then looks
    // twelve steps past its boot.
    const auto up = 4 * ++polls * kStep;
    sim.WithController([&](sim::TSimController& c) { c.Status().Boot(sim::Clock::now() - up); });
  };
  QStringList modemTexts;
  QStringList dcTexts;
  // Collects each distinct non-empty modem text and each change of the DC reading, stopping once
  // the GSM-connected text and a non-empty gauge appear, or after 5000.
  const bool connected = PumpUntil(
      [&] {
        const QString modem = main().StatusBar->PanelText();
        if (!modem.isEmpty() && (modemTexts.isEmpty() || modemTexts.back() != modem)) modemTexts << modem;
        if (dcTexts.isEmpty() || dcTexts.back() != main().Udc->Text()) dcTexts << main().Udc->Text();
        return modem == QStringLiteral("Połączony z siecią GSM") && main().BarRSSI->Progress() > 0;
      },
      5000);
  ASSERT_TRUE(connected) << modemTexts.join(QStringLiteral(" / ")).toStdString();
  EXPECT_GE(modemTexts.size(), 3) << "the start-up states pass by";
  EXPECT_TRUE(modemTexts.front() != modemTexts.back());
  EXPECT_TRUE(main().Icon_get->Enabled());
  EXPECT_TRUE(main().Icon_put->Enabled());
  ASSERT_TRUE(PumpPolls(6));
  EXPECT_GE(dcTexts.size(), 2) << "the DC reading moves";
  EXPECT_EQ(main().PanelFab->Color(), clLime);
  EXPECT_TRUE(presenter.log().empty());
}

// The counters are set to 7 and 3 before log-in, so the first reply shows them.
TEST_F(StatusDisplay, ResetSendsItsFrameAndTheNextPollShowsZero) {
  Steady();
  sim.WithController([](sim::TSimController& c) { c.Status().SetCounters(7, 3); });
  LogIn();
  ASSERT_TRUE(ShowsSms("7 z"));
  EXPECT_EQ(main().LabelVoice->Caption(), QStringLiteral("3 z"));
  const std::size_t before = BytesReceived().size();
  const std::size_t polls = Polls();

  Click(main().ButtonResetlimit);
  ASSERT_TRUE(PumpUntil([&] { return !FramesOf(cmdResetCounters).empty(); }));
  const auto resets = FramesOf(cmdResetCounters);
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0].payload, "G");
  // The reset frame's raw bytes on the line, starting where the byte count stood before the click.
  EXPECT_EQ(BytesReceived().substr(before, 5), BytesOf({0x54, 0xFE, 0x01, 0x47, 0x9A}));
  // The reset frame alone does not change the captions.
  EXPECT_EQ(main().LabelSMS->Caption(), QStringLiteral("7 z")) << "only the next reply shows it";

  ASSERT_TRUE(ShowsSms("0 z"));
  EXPECT_EQ(main().LabelVoice->Caption(), QStringLiteral("0 z"));
  // Exactly one poll passes between the reset and the zero counts.
  EXPECT_EQ(Polls(), polls + 1) << "the very next poll";
  EXPECT_EQ(FramesOf(cmdResetCounters).size(), 1u);
  EXPECT_TRUE(presenter.log().empty());
}

TEST_F(StatusDisplay, LogOutReturnsTheLoggedOutLook) {
  Steady();
  LogIn();
  ASSERT_TRUE(PumpUntil([&] { return main().Icon_get->Enabled(); }));
  ASSERT_TRUE(PumpPolls(1));
  const QString temp1 = main().Temp1->Text();
  ASSERT_FALSE(temp1.isEmpty());
  Click(main().Button_rozlacz);
  ExpectLoggedOutLook();
  // Log-out greys the readings but leaves their texts, so Temp1 still shows the last reply's
  // value.
  EXPECT_EQ(main().Temp1->Text(), temp1) << "the readings keep their last texts";
  EXPECT_FALSE(main().Udc->Text().isEmpty());
}

TEST_F(StatusDisplay, AReplyArrivingWhileTheViewIsOffIsAppliedAllTheSame) {
  // Status replies are held back, so the first poll stays unanswered until the timer below
  // releases it.
  test::HeldReplies held(sim);
  held.Hold(cmdStatus);
  Answer(FirstReply());
  LogIn();
  // The view goes off (as when a transfer starts) while the first poll waits for its reply.
  QTimer watch;
  int viewWhenTurnedOff = -1;
  // Runs every millisecond until a status frame is held. It then records the view flag, turns the
  // view off and releases the reply, in that order.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (held.HeldFrames() == 0) return;
    viewWhenTurnedOff = link().StatusEnabled;
    main().DisableStatusView();
    held.Release(cmdStatus);
    watch.stop();
  });
  watch.start(1);
  ASSERT_TRUE(ShowsSms("7 z"));
  EXPECT_EQ(viewWhenTurnedOff, 1);
  EXPECT_EQ(link().StatusEnabled, 0);
  // The reply repaints the text of the bar but does not make the bar visible again.
  EXPECT_FALSE(main().StatusBar->Visible()) << "the hidden bar stays hidden";
  ExpectShown(FirstReply());
  EXPECT_EQ(main().StatusBar->PanelText(), QStringLiteral("Połączony z siecią GSM"));
  EXPECT_EQ(main().PanelIN1->Color(), clLime);
  EXPECT_TRUE(main().Icon_get->Enabled());
  EXPECT_TRUE(main().Icon_put->Enabled());
  const std::size_t polls = Polls();
  // Twenty-five ticks with the view off bring no new poll.
  PumpTicks(25);
  EXPECT_EQ(Polls(), polls) << "no poll while the view is off";
}

TEST_F(StatusDisplay, AShortStatusPayloadChangesNothing) {
  Bytes shortReply = EncodeStatusReply(FirstReply());
  // Dropping the last byte makes the payload one byte short of a full reply.
  shortReply.pop_back();
  Answer(shortReply);
  LogIn();
  ASSERT_TRUE(PumpPolls(3));
  EXPECT_EQ(link().LoggedIn, 1) << "the poll itself was answered";
  EXPECT_FALSE(main().Icon_get->Enabled());
  EXPECT_FALSE(main().Icon_put->Enabled());
  EXPECT_EQ(main().PanelIN1->Color(), clBtnFace);
  EXPECT_EQ(main().Temp1->Color(), clGray);
  EXPECT_EQ(main().LabelSMS->Caption(), QString());
  // Nothing of the short reply is painted, and LabelZd keeps "Zd: 0".
  EXPECT_EQ(main().LabelZd->Caption(), QStringLiteral("Zd: 0"));
  EXPECT_EQ(main().StatusBar->PanelText(), QString());
  EXPECT_TRUE(presenter.log().empty());

  // A payload longer than a full reply is painted as the full reply. The extra trailing bytes make
  // no difference.
  Answer(EncodeStatusReply(FirstReply()) + "extra");
  ASSERT_TRUE(ShowsSms("7 z"));
  ExpectShown(FirstReply());
}

}  // namespace
}  // namespace alvo
