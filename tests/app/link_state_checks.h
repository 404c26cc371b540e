/*
 * Adds to the program fixture a way to set the simulated controller's password and three display
 * checks: connected, logged out, and disconnected. A test can combine the checks, because logged
 * out holds alongside either link state. Each check uses EXPECT, so a single call reports every
 * mismatch.
 */
#pragma once
// The program against the simulated controller, with checks of what each
// link state shows and enables.
#include "app/program_fixture.h"
#include "support/shipped_unit.h"

namespace alvo::test {

class LinkStateTest : public ProgramTest {
 protected:
  // The lambda captures the password by value, so the copy it holds is still valid whenever the
  // simulator runs it.
  void UsePassword(const Bytes& password) {
    sim.WithController([password](sim::TSimController& c) { c.SetPassword(password); });
  }
  // A code the controller holds that the window does not offer at start.
  static Bytes NotTheDefaultCode() { return DefaultCode() == "1111" ? "2222" : "1111"; }
  // The port is open, its choice is locked, and disconnect and firmware update are offered.
  void ExpectConnectedDisplay() {
    EXPECT_EQ(main().Edit_status->Text(), QStringLiteral("POŁĄCZONY"));
    EXPECT_EQ(main().Edit_status->Color(), clLime);
    EXPECT_FALSE(main().Combo_Port->Enabled());
    EXPECT_TRUE(main().Button_rozlacz->Enabled());
    EXPECT_TRUE(main().ButtonFirmware->Enabled());
    EXPECT_TRUE(main().VaComm->PortIsOpen());
  }
  // Nothing that needs a session is enabled; the code entry and connect button stay usable, and
  // the signal gauge is back to zero.
  void ExpectLoggedOutDisplay() {
    EXPECT_EQ(link().LoggedIn, 0);
    EXPECT_EQ(main().Edit_logon->Text(), QStringLiteral("WYLOGOWANY"));
    EXPECT_EQ(main().Edit_logon->Color(), clRed);
    EXPECT_TRUE(main().Edit_haslo->Enabled());
    EXPECT_TRUE(main().Button_polacz->Enabled());
    for (QWidget* w : std::initializer_list<QWidget*>{main().Button_zmiana_hasla, main().ButtonRestart,
                                                       main().ButtonResetlimit, main().Icon_get, main().Icon_put})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(main().Pobierz1->Enabled());
    EXPECT_FALSE(main().Zapisz1->Enabled());
    EXPECT_EQ(main().BarRSSI->Progress(), 0);
  }
  // The mirror of the connected display: every item it checks is inverted and the port is closed.
  void ExpectDisconnectedDisplay() {
    EXPECT_EQ(main().Edit_status->Text(), QStringLiteral("ROZŁĄCZONY"));
    EXPECT_EQ(main().Edit_status->Color(), clRed);
    EXPECT_TRUE(main().Combo_Port->Enabled());
    EXPECT_FALSE(main().Button_rozlacz->Enabled());
    EXPECT_FALSE(main().ButtonFirmware->Enabled());
    EXPECT_FALSE(main().VaComm->PortIsOpen());
  }
};

}  // namespace alvo::test
