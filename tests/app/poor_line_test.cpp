// The whole link on a poor long cable: the simulated controller drops
// replies, sends them late (some just after the program has given up on
// them), with a wrong sum, behind stray bytes or twice, while the user
// clicks at random moments, inside the waits of earlier clicks too. All the
// while the window must tell the truth about the port and the controller,
// and say nothing but its own texts.
#include <QTimer>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/link_state_checks.h"

namespace alvo {
namespace {

// The run goes on until the line has shown enough, however fast the machine
// gets through it: this many replies, every kind of disturbance really come,
// and this many clicks.
constexpr std::size_t kReplies = 40;
constexpr std::size_t kClicks = 10;
// Only a fault takes this long.
constexpr long long kMostTicks = 10'000;

bool WentOut(const sim::TDisturbance& d) { return d.Sent() && d.lastWrite.has_value(); }

// What can become of a reply on the poor line, each once it really came: a
// reply written to the line, or one dropped.
const std::vector<std::pair<const char*, std::function<bool(const sim::TDisturbance&)>>> kKinds{
    {"dropped", [](const auto& d) { return d.fate == sim::TDisturbance::dfDropped; }},
    {"late", [](const auto& d) { return WentOut(d) && d.delay > sim::Millis(0) && !d.pastLastTry; }},
    {"past the last try", [](const auto& d) { return WentOut(d) && d.pastLastTry; }},
    {"bad sum", [](const auto& d) { return WentOut(d) && d.badSum; }},
    {"stray bytes", [](const auto& d) { return WentOut(d) && !d.noise.empty(); }},
    {"doubled", [](const auto& d) { return WentOut(d) && d.doubled; }},
};

class PoorLine : public test::LinkStateTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  PoorLine() : rng(GetParam()) {
    auto options = sim.ControllerOptions();
    sim::TPoorLine line;
    line.seed = GetParam();
    // Poorer than the simulator's default, so that every kind comes soon.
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

  // The kinds of disturbance that have not really come yet.
  std::vector<std::string> KindsToCome() const {
    const std::vector<sim::TDisturbance> log = sim.DisturbanceLog();
    std::vector<std::string> missing;
    for (const auto& [kind, came] : kKinds)
      if (std::none_of(log.begin(), log.end(), came)) missing.push_back(kind);
    return missing;
  }
  bool ShownEnough() const {
    return static_cast<std::size_t>(steps.size()) >= kClicks && sim.DisturbanceLog().size() >= kReplies &&
           KindsToCome().empty();
  }
  bool Ended() { return ShownEnough() || main().Timer->TicksHandled() >= endTick; }

  // One click of the user's on whatever is enabled, then the next one due.
  void ClickSomething() {
    if (Ended()) return;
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

TEST_P(PoorLine, TheWindowTellsTheTruthThroughRandomClicksUntilTheLineHasShownEveryKind) {
  endTick = main().Timer->TicksHandled() + kMostTicks;
  ClickSomething();
  // Clicks run inside one another's waits; this returns once all have ended.
  while (!Ended()) Application.HandleMessage();
  PumpTicks(60);  // the latest replies come in
  Check("at the end");
  EXPECT_TRUE(ShownEnough()) << sim.DisturbanceLog().size() << " replies, " << steps.size()
                             << " clicks, still to come: " << ::testing::PrintToString(KindsToCome()) << Trace();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoorLine, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace alvo
