// The whole link on a poor long cable: the simulated controller drops
// replies, sends them late (some just after the program has given up on
// them), with a wrong sum, behind stray bytes or twice, while the user
// clicks at random moments, inside the waits of earlier clicks too. All the
// while the window must tell the truth about the port and the controller,
// and say nothing but its own texts.
#include <QTimer>
#include <algorithm>
#include <random>
#include <tuple>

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
    // Poorer than the simulator's default, so that a minute shows every kind.
    line.drop = 0.08;
    line.late = 0.15;
    line.pastLastTry = 0.05;
    line.badSum = 0.08;
    line.noise = 0.1;
    line.doubled = 0.08;
    options.poorLine = line.ForTick(sim::Millis(kTickMs));
    sim.SetControllerOptions(options);
    presenter.onBox = [this](const test::Shown& box) { OnBox(box); };
    QObject::connect(main().Edit_logon, &QLineEdit::textChanged, [this](const QString& text) {
      if (text == QStringLiteral("ZALOGOWANY") && !running.empty()) {
        EXPECT_FALSE(running.back().noReply) << "logged in after its \"Brak odpowiedzi\" " << Trace();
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

  // A box belongs to the innermost click still running: no poll starts
  // inside a click (each logs out or turns the status view off first).
  void OnBox(const test::Shown& box) {
    const QString noReply = QStringLiteral("Brak odpowiedzi z Sterownika ALVO");
    const QString loggedOut = QStringLiteral("Wylogowano ze sterownika ALVO");
    EXPECT_TRUE(box.text == noReply || box.text == loggedOut) << box.text.toStdString() << Trace();
    if (!running.empty() && box.text == loggedOut) {
      EXPECT_FALSE(running.back().noReply) << "\"Wylogowano\" after its \"Brak odpowiedzi\" " << Trace();
    }
    if (!running.empty() && box.text == noReply) running.back().noReply = true;
    Check("at a box");
  }

  // One click of the user's on whatever is enabled, then the next one due.
  void ClickSomething() {
    if (main().Timer->TicksHandled() >= endTick) return;
    QTimer::singleShot(std::uniform_int_distribution<int>(1, 30)(rng) * kTickMs, &main(), [this] { ClickSomething(); });
    std::vector<std::pair<const char*, std::function<void()>>> enabled;
    if (main().Button_polacz->isEnabled()) enabled.emplace_back("POŁĄCZ", [this] { Click(main().Button_polacz); });
    // Less often than the rest: the line carries most while logged in.
    if (main().Button_rozlacz->isEnabled() && std::bernoulli_distribution(0.3)(rng))
      enabled.emplace_back("ROZŁĄCZ", [this] { Click(main().Button_rozlacz); });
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
    running.push_back({});
    click();
    running.pop_back();
    Check("after a click");
  }

  std::string Trace() const {
    return "(seed " + std::to_string(GetParam()) + ", clicks " + steps.join(' ').toStdString() + ")";
  }

  std::mt19937 rng;
  QTimer watch;
  long long endTick = 0;
  QStringList steps;
  // The clicks whose handlers are running, innermost last.
  struct TRunningClick {
    bool noReply = false;  // its own exchange reported no reply
  };
  std::vector<TRunningClick> running;
};

TEST_P(PoorLine, TheWindowTellsTheTruthThroughAMinuteOfRandomClicks) {
  endTick = main().Timer->TicksHandled() + kTicks;
  ClickSomething();
  // Clicks run inside one another's waits; this returns once all have ended.
  while (main().Timer->TicksHandled() < endTick) Application.HandleMessage();
  PumpTicks(60);  // the latest replies come in
  Check("at the end");
  EXPECT_GE(steps.size(), 10) << "the clicks really came" << Trace();

  // The line really was poor: each kind came, unless too few replies went out to expect it.
  const std::vector<sim::TDisturbance> log = sim.DisturbanceLog();
  EXPECT_GE(log.size(), 20u) << Trace();
  const sim::TPoorLine line = *sim.ControllerOptions().poorLine;
  const std::vector<std::tuple<const char*, double, std::function<bool(const sim::TDisturbance&)>>> kinds{
      {"dropped", line.drop, [](const auto& d) { return d.fate == sim::TDisturbance::dfDropped; }},
      {"late", line.late, [](const auto& d) { return d.delay > sim::Millis(0) && !d.pastLastTry; }},
      {"past the last try", line.pastLastTry, [](const auto& d) { return d.pastLastTry; }},
      {"bad sum", line.badSum, [](const auto& d) { return d.badSum; }},
      {"stray bytes", line.noise, [](const auto& d) { return !d.noise.empty(); }},
      {"doubled", line.doubled, [](const auto& d) { return d.doubled; }},
  };
  for (const auto& [kind, share, is] : kinds) {
    if (share * static_cast<double>(log.size()) < 8) continue;
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), is)) << kind << " of " << log.size() << " replies " << Trace();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoorLine, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace alvo
