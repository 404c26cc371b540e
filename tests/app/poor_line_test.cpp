// The whole link on a poor long cable: the simulated controller drops
// replies, sends them late (some just after the program has given up on
// them), with a wrong sum, behind stray bytes or twice, while the user
// clicks at random moments, inside the waits of earlier clicks too. All the
// while the window must tell the truth about the port and the controller,
// and say nothing but its own texts.
#include <QTimer>
#include <random>

#include "app/link_state_checks.h"

namespace alvo {
namespace {

// A minute of the program's time.
constexpr int kTicks = 600;

class PoorLine : public test::LinkStateTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  PoorLine() : rng(GetParam()) {
    auto options = sim.ControllerOptions();
    sim::TPoorLine line;
    line.seed = GetParam();
    options.poorLine = line.ForTick(sim::Millis(kTickMs));
    sim.SetControllerOptions(options);
    presenter.onBox = [this](const test::Shown& box) { OnBox(box); };
    QObject::connect(main().Edit_logon, &QLineEdit::textChanged, [this](const QString& text) {
      if (text == QStringLiteral("ZALOGOWANY")) {
        EXPECT_FALSE(noReplySinceConnect) << "logged in after \"Brak odpowiedzi\" " << Trace();
      }
    });
    QObject::connect(&watch, &QTimer::timeout, [this] { Check("on a tick"); });
    watch.start(kTickMs / 2);
  }

  // What is true of the window at any moment, not only between clicks.
  void Check(const char* when) {
    const bool open = main().VaComm->PortIsOpen();
    const bool loggedIn = link().LoggedIn == 1;
    if (main().Edit_status->Text() == QStringLiteral("POŁĄCZONY")) {
      EXPECT_TRUE(open) << "\"POŁĄCZONY\" with the port closed, " << when << Trace();
    }
    EXPECT_EQ(main().Edit_logon->Text() == QStringLiteral("ZALOGOWANY"), loggedIn) << when << Trace();
    if (!loggedIn) return;
    EXPECT_TRUE(open) << "logged in with the port closed, " << when << Trace();
    EXPECT_EQ(main().Edit_status->Text(), QStringLiteral("POŁĄCZONY")) << when << Trace();
    EXPECT_TRUE(sim.WithController([](sim::TSimController& c) { return c.LoggedIn(); }))
        << "logged in while the controller is not, " << when << Trace();
  }

  void OnBox(const test::Shown& box) {
    const QString noReply = QStringLiteral("Brak odpowiedzi z Sterownika ALVO");
    const QString loggedOut = QStringLiteral("Wylogowano ze sterownika ALVO");
    EXPECT_TRUE(box.text == noReply || box.text == loggedOut) << box.text.toStdString() << Trace();
    if (box.text == loggedOut) {
      EXPECT_FALSE(noReplySinceDisconnect) << "\"Wylogowano\" after \"Brak odpowiedzi\" " << Trace();
    }
    if (box.text == noReply) noReplySinceConnect = noReplySinceDisconnect = true;
    Check("at a box");
  }

  // One click of the user's on whatever is enabled, then the next one due.
  void ClickSomething() {
    if (main().Timer->TicksHandled() >= endTick) return;
    QTimer::singleShot(std::uniform_int_distribution<int>(1, 30)(rng) * kTickMs, &main(), [this] { ClickSomething(); });
    std::vector<std::pair<const char*, std::function<void()>>> enabled;
    // A second "POŁĄCZ" inside the first would muddle which log-in a box was about.
    if (main().Button_polacz->isEnabled() && !connecting)
      enabled.emplace_back("POŁĄCZ", [this] {
        noReplySinceConnect = false;
        connecting = true;
        Click(main().Button_polacz);
        connecting = false;
      });
    if (main().Button_rozlacz->isEnabled())
      enabled.emplace_back("ROZŁĄCZ", [this] {
        noReplySinceDisconnect = false;
        Click(main().Button_rozlacz);
      });
    if (main().Pobierz1->Enabled()) enabled.emplace_back("Odczyt", [this] { main().Pobierz1->trigger(); });
    if (main().Zapisz1->Enabled()) enabled.emplace_back("Zapisz", [this] { main().Zapisz1->trigger(); });
    if (main().Icon_get->isEnabled()) enabled.emplace_back("pobierz", [this] { Click(main().Icon_get); });
    if (main().Icon_put->isEnabled()) enabled.emplace_back("wyślij", [this] { Click(main().Icon_put); });
    if (main().ButtonResetlimit->isEnabled())
      enabled.emplace_back("Zeruj liczniki", [this] { Click(main().ButtonResetlimit); });
    if (enabled.empty()) return;
    const auto& [name, click] = enabled[std::uniform_int_distribution<std::size_t>(0, enabled.size() - 1)(rng)];
    steps.push_back(QStringLiteral("%1@%2").arg(QString::fromUtf8(name)).arg(main().Timer->TicksHandled()));
    Check("before a click");
    click();
    Check("after a click");
  }

  std::string Trace() const {
    return "(seed " + std::to_string(GetParam()) + ", clicks " + steps.join(' ').toStdString() + ")";
  }

  std::mt19937 rng;
  QTimer watch;
  long long endTick = 0;
  QStringList steps;
  bool connecting = false;
  bool noReplySinceConnect = false;
  bool noReplySinceDisconnect = false;
};

TEST_P(PoorLine, TheWindowTellsTheTruthThroughAMinuteOfRandomClicks) {
  endTick = main().Timer->TicksHandled() + kTicks;
  ClickSomething();
  // Clicks run inside one another's waits; this returns once all have ended.
  while (main().Timer->TicksHandled() < endTick) Application.HandleMessage();
  PumpTicks(60);  // the latest replies come in
  Check("at the end");
  EXPECT_GE(steps.size(), 20) << Trace();

  // The line really was poor.
  std::map<std::string, int> seen;
  for (const sim::TDisturbance& d : sim.DisturbanceLog()) {
    seen["replies"] += 1;
    seen["dropped"] += d.fate == sim::TDisturbance::dfDropped;
    seen["late"] += d.delay > sim::Millis(0);
    seen["past the last try"] += d.pastLastTry;
    seen["bad sum"] += d.badSum;
    seen["stray bytes"] += !d.noise.empty();
    seen["doubled"] += d.doubled;
  }
  for (const char* kind : {"dropped", "late", "past the last try", "bad sum", "stray bytes", "doubled"})
    EXPECT_GT(seen[kind], 0) << kind << " of " << seen["replies"] << " replies " << Trace();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoorLine, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace alvo
