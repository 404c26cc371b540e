// The serial component over a pseudo-terminal.
#include <gtest/gtest.h>
#include <termios.h>

#include <QElapsedTimer>
#include <QTest>

#include "support/qt_printers.h"
#include "platform/serial_port.h"
#include "support/cpu_time.h"
#include "support/pty_pair.h"

namespace alvo {
namespace {

// Each test gets a fresh pseudo-terminal pair and a port opened on it as port 1. Port 1 names the
// pattern's device 0, as the last test shows for the default pattern.
class Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    comm.SetDeviceName(pty.Pattern());
    comm.SetPortNum(1);
  }
  test::PtyPair pty;
  TVaComm comm;
};

TEST_F(Serial, OpensPortOneAt4800EightNoneOneWithoutFlowControl) {
  comm.OpenPort();
  ASSERT_TRUE(comm.PortIsOpen());
  termios tio{};
  // The settings are read through the master side, which sees those the port set on the slave.
  ASSERT_EQ(tcgetattr(pty.MasterFd(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B4800);
  EXPECT_EQ(cfgetispeed(&tio), B4800);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(tio.c_cflag & PARENB);
  EXPECT_FALSE(tio.c_cflag & CSTOPB);
  EXPECT_FALSE(tio.c_cflag & CRTSCTS);
  EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF));
}

// A pseudo-terminal has no modem lines. Raising them must neither raise an error nor close the
// port, and writes must still go through.
TEST_F(Serial, DtrAndRtsOnAPseudoTerminalAreNoError) {
  comm.OpenPort();
  comm.SetDtrLine(true);
  comm.SetRtsLine(true);
  EXPECT_TRUE(comm.PortIsOpen());
  comm.WriteBytes("ok");
  EXPECT_EQ(pty.Read(2, 1000), "ok");
}

TEST_F(Serial, WritesAreQueuedAndReachTheDevice) {
  comm.OpenPort();
  // Bytes above 0x7F have to arrive unchanged.
  const Bytes frame = BytesOf({0x54, 0xFD, 0x01, 0x47, 0x99});
  comm.WriteBytes(frame);
  // The bytes leave without the event loop running.
  EXPECT_EQ(pty.Read(frame.size(), 1000), frame);
}

// The port is never opened here.
TEST_F(Serial, ClosedPortSendsNothingAndRaisesNothing) {
  EXPECT_NO_THROW(comm.WriteBytes("lost"));
  EXPECT_EQ(comm.ReadAvailable(), Bytes());
  EXPECT_EQ(pty.ReadFor(50), "");
}

TEST_F(Serial, ReopensAfterClosing) {
  comm.OpenPort();
  comm.ClosePort();
  // Closing must also leave the port free to be opened again.
  EXPECT_FALSE(comm.PortIsOpen());
  comm.OpenPort();
  comm.WriteBytes("again");
  EXPECT_EQ(pty.Read(5, 1000), "again");
}

TEST_F(Serial, ReadsSplitOverSeveralEvents) {
  Bytes got;
  int events = 0;
  comm.OnRxChar = [&](QObject*, int) {
    ++events;
    got += comm.ReadAvailable();
  };
  comm.OpenPort();
  // Two writes, so the bytes arrive in at least two events. Each handler call takes whatever is
  // buffered.
  pty.Write("t\x01");
  (void)QTest::qWaitFor([&] { return got.size() == 2; }, 1000);
  pty.Write(std::string("\x02T3\xFE", 4));
  (void)QTest::qWaitFor([&] { return got.size() == 6; }, 1000);
  EXPECT_EQ(got, BytesOf({0x74, 0x01, 0x02, 0x54, 0x33, 0xFE}));
  EXPECT_GE(events, 2);
}

// While a handler pumps messages, the port delivers no event inside it (depth stays 1). Bytes that
// came meanwhile still get an event once the handler returns, though no further byte arrives.
TEST_F(Serial, NoNestedEventAndNoLostWakeUpWhileAHandlerPumps) {
  int depth = 0, maxDepth = 0, events = 0;
  Bytes got;
  comm.OnRxChar = [&](QObject*, int) {
    maxDepth = std::max(maxDepth, ++depth);
    ++events;
    got += comm.ReadAvailable();
    if (events == 1) {
      // Bytes arrive while this handler pumps messages; they wait for it.
      pty.Write("late");
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 100) Application.HandleMessage();
    }
    --depth;
  };
  comm.OpenPort();
  pty.Write("first");
  // Nothing more arrives after "late": its event must come all the same.
  (void)QTest::qWaitFor([&] { return got == "firstlate"; }, 1000);
  EXPECT_EQ(got, "firstlate");
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GE(events, 2);
}

TEST_F(Serial, EveryByteThatCameWhileAHandlerPumpedGetsAnEventWithoutAnotherByte) {
  // However many come meanwhile: as many as were read, more, or fewer.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"t", "\x01\x02T3\xFE!"}, {"abc", "def"}, {"ab", std::string(40, 'x')}, {"first", "l"}};
  comm.OpenPort();
  for (const auto& [first, late] : cases) {
    Bytes got;
    int events = 0;
    // The init-capture copies the binding, since a lambda cannot capture a structured binding
    // before C++20.
    comm.OnRxChar = [&, late = late](QObject*, int) {
      got += comm.ReadAvailable();
      // Only the first event writes and pumps; later ones just collect.
      if (++events > 1) return;
      pty.Write(late);
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < 100) Application.HandleMessage();
    };
    pty.Write(first);
    (void)QTest::qWaitFor([&] { return got.size() == first.size() + late.size(); }, 2000);
    EXPECT_EQ(got, first + late) << first;
  }
}

// Unlike plain pumping, DeliverNested lets a handler that waits for a reply receive it as an event
// inside itself.
TEST_F(Serial, AHandlerWaitingForAReplyOfItsOwnGetsItsEventInsideIt) {
  std::vector<std::pair<int, Bytes>> events;  // depth and bytes of each
  int depth = 0;
  bool answered = false;
  comm.OnRxChar = [&](QObject*, int) {
    ++depth;
    events.emplace_back(depth, comm.ReadAvailable());
    if (events.size() == 1) {
      pty.Write("reply");
      QElapsedTimer clock;
      clock.start();
      while (!answered && clock.elapsed() < 2000) {
        Application.HandleMessage();
        comm.DeliverNested();
        // The reply may come in several pieces, so the wait ends when a nested event's bytes hold
        // its last letter.
        answered = events.size() > 1 && events.back().second.find('y') != Bytes::npos;
      }
    }
    --depth;
  };
  comm.OpenPort();
  comm.DeliverNested();  // outside a receive event: nothing
  EXPECT_TRUE(events.empty());
  pty.Write("request");
  (void)QTest::qWaitFor([&] { return answered; }, 3000);
  ASSERT_TRUE(answered);
  EXPECT_EQ(events.front(), (std::pair<int, Bytes>{1, "request"}));
  Bytes inner;
  // Every event after the first ran at depth 2, and together they carry the whole reply.
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].first, 2) << "inside the first";
    inner += events[i].second;
  }
  EXPECT_EQ(inner, "reply");
}

// A missing directory, port 0 and a port with no device behind it each raise EConvertError and
// leave the port closed.
TEST_F(Serial, ADeviceThatCannotBeOpenedRaisesTheConversionError) {
  comm.SetDeviceName(QStringLiteral("/nonexistent/ttyX%d"));
  EXPECT_THROW(comm.OpenPort(), EConvertError);
  EXPECT_FALSE(comm.PortIsOpen());
  comm.SetDeviceName(pty.Pattern());
  comm.SetPortNum(0);  // no port chosen
  EXPECT_THROW(comm.OpenPort(), EConvertError);
  comm.SetPortNum(2);  // no device behind it
  EXPECT_THROW(comm.OpenPort(), EConvertError);
  EXPECT_FALSE(comm.PortIsOpen());
}

TEST_F(Serial, PortNumberCannotChangeWhileOpen) {
  comm.OpenPort();
  // The number stays 1 after the refused change.
  EXPECT_THROW(comm.SetPortNum(2), EVaCommError);
  EXPECT_EQ(comm.PortNum(), 1);
}

// Opens the port in SetUp, counts each report of a lost line, and notes whether the port was still
// open when it came.
class LostLine : public Serial {
 protected:
  void SetUp() override {
    Serial::SetUp();
    comm.OnLineLost = [this](QObject*) {
      ++lost;
      openWhenTold = comm.PortIsOpen();
    };
    comm.OnRxChar = [this](QObject*, int) { received += comm.ReadAvailable(); };
    comm.OpenPort();
  }
  int lost = 0;
  bool openWhenTold = true;
  Bytes received;
};

TEST_F(LostLine, AHangUpClosesThePortOnceAndLeavesTheLoopIdle) {
  comm.WriteBytes("before");
  EXPECT_EQ(pty.Read(6, 1000), "before");
  // Hanging up the pty's other side takes the line away from the open port.
  pty.Hangup();
  (void)QTest::qWaitFor([&] { return lost > 0; }, 1000);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(openWhenTold) << "closed before the owner hears of it";
  EXPECT_FALSE(comm.PortIsOpen());
  // Pumping for a while costs next to nothing: nothing polls a dead descriptor.
  EXPECT_LT(test::CpuWhilePumping(1000), 0.1);
  EXPECT_EQ(lost, 1) << "told once";
  // Once the line is lost, writes and reads do nothing and raise nothing.
  EXPECT_NO_THROW(comm.WriteBytes("after"));
  EXPECT_EQ(comm.ReadAvailable(), Bytes());
}

TEST_F(LostLine, AWriteIntoAGoneLineIsALostLine) {
  pty.Hangup();
  // Before the event loop has run at all: the write itself finds out.
  comm.WriteBytes("lost");
  // The port is already closed when the write returns; the test then pumps until the loss is
  // reported.
  EXPECT_FALSE(comm.PortIsOpen());
  (void)QTest::qWaitFor([&] { return lost > 0; }, 1000);
  EXPECT_EQ(lost, 1);
  EXPECT_LT(test::CpuWhilePumping(500), 0.1);
}

TEST_F(LostLine, RaisingAModemLineOnAGoneLineIsALostLine) {
  pty.Hangup();
  // Raising DTR on a line that is gone is also enough to find the loss.
  comm.SetDtrLine(true);
  EXPECT_FALSE(comm.PortIsOpen());
  (void)QTest::qWaitFor([&] { return lost > 0; }, 1000);
  EXPECT_EQ(lost, 1);
}

TEST_F(LostLine, TheDeviceOpensAgainWhenItIsBack) {
  pty.Hangup();
  (void)QTest::qWaitFor([&] { return lost > 0; }, 1000);
  // A new pty stands for the device coming back. The fixture's receive handler still works after
  // the reopen, and the single earlier loss stays the only one.
  test::PtyPair back;
  comm.SetDeviceName(back.Pattern());
  comm.OpenPort();
  ASSERT_TRUE(comm.PortIsOpen());
  comm.WriteBytes("again");
  EXPECT_EQ(back.Read(5, 1000), "again");
  back.Write("reply");
  (void)QTest::qWaitFor([&] { return received == "reply"; }, 1000);
  EXPECT_EQ(received, "reply");
  EXPECT_EQ(lost, 1);
}

// A receive event's handler may close the port (a log-out clicked inside it,
// say); the port's own notifier must outlive the event it is running.
TEST_F(Serial, APortClosedInsideAReceiveEventClosesOnceTheEventIsOver) {
  bool closedInside = false;
  comm.OnRxChar = [&](QObject*, int) {
    (void)comm.ReadAvailable();
    // The port is closed while its own receive event is still running.
    comm.ClosePort();
    closedInside = !comm.PortIsOpen();
    comm.WriteBytes("not sent");  // a closed port sends nothing
  };
  comm.OpenPort();
  pty.Write("x");
  (void)QTest::qWaitFor([&] { return closedInside; }, 1000);
  EXPECT_TRUE(closedInside);
  // Gives the loop time to run anything queued, and still nothing reaches the device.
  QTest::qWait(20);
  EXPECT_EQ(pty.ReadFor(50), "");
  comm.OnRxChar = nullptr;
  // The handler is cleared so the reopened port does not close again on its next byte.
  comm.OpenPort();
  ASSERT_TRUE(comm.PortIsOpen());
  comm.WriteBytes("again");
  EXPECT_EQ(pty.Read(5, 1000), "again");
}

TEST(SerialPattern, PortNumberNamesDeviceByPattern) {
  qunsetenv("ALVO_SERIAL_PATTERN");
  // Each object is made after the variable is set or cleared. Port n names device n − 1 of the
  // pattern, which is /dev/ttyS%d when nothing is set.
  TVaComm standard;
  EXPECT_EQ(standard.DevicePath(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(standard.DevicePath(8), QStringLiteral("/dev/ttyS7"));
  qputenv("ALVO_SERIAL_PATTERN", "/dev/ttyUSB%d");
  TVaComm usb;
  EXPECT_EQ(usb.DevicePath(1), QStringLiteral("/dev/ttyUSB0"));
  // Cleared again so later tests get the default pattern.
  qunsetenv("ALVO_SERIAL_PATTERN");
}

}  // namespace
}  // namespace alvo
