#pragma once
// The whole program's windows on the offscreen platform, with the simulated
// controller on a pseudo-terminal standing in for COM1 and a 10 ms tick, Qt's
// own texts in Polish and the application prepared as the program does both.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/program.h"
#include "sim/pty_server.h"
#include "support/frame_ticks.h"
#include "support/instant_line.h"
#include "support/qt_printers.h"
#include "support/recording_presenter.h"
#include "support/shipped_unit.h"
#include "support/when_modal_opens.h"

namespace alvo::test {

class ProgramTest : public ::testing::Test {
 protected:
  static constexpr int kTickMs = 10;

  ProgramTest() {
    TApplication::SetTickMilliseconds(kTickMs);
    QFile::link(QString::fromStdString(sim.SlavePath()), ports.filePath(QStringLiteral("com0")));
    qputenv("ALVO_SERIAL_PATTERN", ports.filePath(QStringLiteral("com%d")).toLocal8Bit());
    LoadQtTranslation(qtTexts);
    PrepareApplication();
    windows = std::make_unique<ProgramWindows>();
    qunsetenv("ALVO_SERIAL_PATTERN");
    frameTicks.Watch(sim, *main().Timer);
    main().Show();
    QApplication::setActiveWindow(&main());
    QApplication::processEvents();
  }
  ~ProgramTest() override {
    sim.Stop();  // no observer runs once the windows are gone
    EXPECT_EQ(sim.Failure(), "") << "the simulated controller stopped serving";
    if (main().VaComm->PortIsOpen()) main().VaComm->ClosePort();
    windows.reset();
    Application.OnException = nullptr;
    TApplication::SetTickMilliseconds(100);
  }

  TMain& main() { return windows->MainWindow(); }
  DeviceLink& link() { return main().Link(); }

  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // Pumps messages as a wait does, for a number of the program's own ticks:
  // a loaded machine handles them later, and the program's waits count them
  // all the same.
  void PumpTicks(int ticks) {
    const long long end = main().Timer->TicksHandled() + ticks;
    if (!PumpUntil([&] { return main().Timer->TicksHandled() >= end; }, 30000))
      ADD_FAILURE() << "the window's timer stopped ticking";
  }
  // The program's own 100 ms tick from here on, a try of a whole second: for
  // a check that an exchange needed one try only, which a loaded machine
  // must not turn into two.
  void UseTheRealTick() {
    TApplication::SetTickMilliseconds(100);
    main().Timer->SetInterval(main().Timer->Interval());
  }
  template <class Predicate>
  bool PumpUntil(Predicate done, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) Application.HandleMessage();
    return done();
  }

  // The frames of the command once the controller has read `count` of them:
  // a program that gave up wrote its last try a wait before, but a loaded
  // machine may hold the controller up longer than that.
  std::vector<sim::TReceivedFrame> FramesOnceIn(std::uint8_t command, std::size_t count) {
    (void)PumpUntil([&] { return FramesOf(command).size() >= count; });
    return FramesOf(command);
  }
  std::vector<sim::TReceivedFrame> FramesOf(std::uint8_t command) const {
    std::vector<sim::TReceivedFrame> out;
    for (const auto& f : sim.FrameLog())
      if (f.command == command) out.push_back(f);
    return out;
  }
  // The tick at which the controller received each frame of the command.
  std::vector<long long> TicksOf(std::uint8_t command) { return frameTicks.Of(command); }
  std::size_t FrameCount() const { return sim.FrameLog().size(); }
  Bytes BytesReceived() const {
    Bytes all;
    for (const auto& c : sim.ChunkLog()) all += c.bytes;
    return all;
  }
  void SilenceCommands(std::set<std::uint8_t> commands) {
    auto options = sim.ControllerOptions();
    options.silentCommands = std::move(commands);
    sim.SetControllerOptions(options);
  }
  static void WhenModalOpens(std::function<void(QWidget* modal)> action) { test::WhenModalOpens(std::move(action)); }
  // Connects and logs in with the default access code.
  void LogIn() {
    Click(main().Button_polacz);
    ASSERT_EQ(main().Link().LoggedIn, 1) << "log-in failed";
  }

  sim::TPtyServer sim{ShippedUnit(InstantLine())};
  test::FrameTicks frameTicks;
  QTemporaryDir ports;
  RecordingPresenter presenter;
  QTranslator qtTexts;
  std::unique_ptr<ProgramWindows> windows;
};

}  // namespace alvo::test
