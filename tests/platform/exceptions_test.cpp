// An exception that leaves a handler goes to the application handler and
// never unwinds into Qt; one raised by a handler the program set off goes
// back to the code that made the change.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>

#include "support/qt_printers.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace alvo {
namespace {

class ExceptionRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records each call of the application handler in order, so a test can check both who raised
    // an error and of what kind.
    Application.OnException = [this](QObject* sender, const Exception& e) {
      senders.push_back(sender);
      // Only EConvertError and types derived from it count as "convert". Everything else counts as
      // "other", including the std::runtime_error below, which the handler receives as an
      // Exception.
      kinds.push_back(dynamic_cast<const EConvertError*>(&e) ? "convert" : "other");
    };
  }
  // Application is shared by every test, and the handler captures this fixture, so it is cleared
  // before the fixture's vectors go away.
  void TearDown() override { Application.OnException = nullptr; }
  std::vector<QObject*> senders;
  std::vector<std::string> kinds;
};

TEST_F(ExceptionRouting, ErrorsLeavingUserHandlersReachTheApplicationHandler) {
  TButton convert, other, foreign;
  // StrToInt of an empty string is expected to raise EConvertError, hence "convert" below.
  convert.OnClick = [](QObject*) { StrToInt(QString()); };
  other.OnClick = [](QObject*) { throw EInOutError(QStringLiteral("disk")); };
  foreign.OnClick = [](QObject*) { throw std::runtime_error("not ours"); };
  // A click delivered through Qt's events is a user action, so each error has to stop at the
  // handler and not escape mouseClick.
  QTest::mouseClick(&convert, Qt::LeftButton);
  QTest::mouseClick(&other, Qt::LeftButton);
  QTest::mouseClick(&foreign, Qt::LeftButton);
  EXPECT_EQ(kinds, (std::vector<std::string>{"convert", "other", "other"}));
  // The sender is the clicked control, and records follow the order of the clicks.
  EXPECT_EQ(senders, (std::vector<QObject*>{&convert, &other, &foreign}));
}

TEST_F(ExceptionRouting, ErrorsLeavingTicksReachTheApplicationHandler) {
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  // The handler throws on every tick, and the wait for two ticks shows the timer keeps ticking
  // after an error.
  timer.OnTimer = [&](QObject*) {
    ++ticks;
    throw EConvertError(QStringLiteral("tick"));
  };
  (void)QTest::qWaitFor([&] { return ticks >= 2; }, 2000);
  timer.SetEnabled(false);
  ASSERT_GE(kinds.size(), 2u);
  // More ticks may have come before the wait returned, so only the first record is checked.
  EXPECT_EQ(kinds[0], "convert");
}

TEST_F(ExceptionRouting, ProgramChangeReturnsTheErrorToItsCaller) {
  TEdit edit;
  TCheckBox box;
  edit.OnChange = [](QObject*) { throw EConvertError(QStringLiteral("change")); };
  box.OnClick = [](QObject*) { throw EInOutError(QStringLiteral("click")); };
  // A change the program makes itself hands the handler's error back to the caller, and the
  // application handler hears nothing of it.
  EXPECT_THROW(edit.SetText(QStringLiteral("x")), EConvertError);
  EXPECT_THROW(box.SetChecked(true), EInOutError);
  EXPECT_EQ(edit.Text(), QStringLiteral("x")) << "what changed before the error stays changed";
  EXPECT_TRUE(kinds.empty());
}

TEST_F(ExceptionRouting, NestedProgramChangeEndsTheOuterUserHandler) {
  TButton button;
  TEdit edit;
  bool reachedEnd = false;
  edit.OnChange = [](QObject*) { throw EConvertError(QStringLiteral("inner")); };
  // The inner SetText throws out of this user handler, so reachedEnd is skipped. The application
  // handler gets the edit's error with the button, not the edit, as sender.
  button.OnClick = [&](QObject*) {
    edit.SetText(QStringLiteral("1"));
    reachedEnd = true;
  };
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_FALSE(reachedEnd);
  EXPECT_EQ(kinds, (std::vector<std::string>{"convert"}));
  EXPECT_EQ(senders, (std::vector<QObject*>{&button}));
}

TEST_F(ExceptionRouting, AThrowingApplicationHandlerIsContained) {
  // Replaces the fixture's recording handler. The test passes if the click returns without the
  // handler's own exception escaping.
  Application.OnException = [](QObject*, const Exception&) { throw std::runtime_error("handler"); };
  TButton button;
  button.OnClick = [](QObject*) { throw EConvertError(QStringLiteral("x")); };
  QTest::mouseClick(&button, Qt::LeftButton);
  SUCCEED();
}

}  // namespace
}  // namespace alvo
