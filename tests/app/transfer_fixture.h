#pragma once
// Whole-configuration transfers against the simulated controller, logged in
// with the toolbar's transfer buttons enabled: what the controller holds,
// what the window would write, and the end states of a transfer.
#include "app/block_rows.h"
#include "app/link_state_checks.h"
#include "config/block_controls.h"
#include "config/config_blocks.h"
#include "config/config_transfer.h"
#include "config/progress_window.h"
#include "sim/block_store.h"

namespace alvo::test {

class ConfigTransferTest : public LinkStateTest {
 protected:
  void SetUp() override {
    LogIn();
    // The first status reply enables the toolbar's transfer buttons.
    ASSERT_TRUE(PumpUntil([&] { return main().Icon_put->Enabled(); }));
    presenter.clear();
  }
  Bytes Stored(int k) { return sim.WithController([k](sim::TSimController& c) { return c.Store().Block(k); }); }
  void Store(int k, const Bytes& b) { sim.WithController([&](sim::TSimController& c) { c.Store().SetBlock(k, b); }); }
  // Each row's value as the window would write it now.
  Bytes Shown(int k) { return main().EncodeConfigBlock(ConfigBlock(k)); }
  // What the controller holds of the row, as a write of it would carry it.
  Bytes Holds(int k) {
    const Bytes stored = Stored(k);
    return ConfigBlock(k).Encoding == TBlockEncoding::beText ? TextOfReply(stored) : stored;
  }
  // The rows the controller holds as the window shows them.
  void ExpectWindowShows(int fromRow, int toRow) {
    for (int k = fromRow; k <= toRow; ++k) {
      EXPECT_EQ(Shown(k), Holds(k)) << "row " << k;
      ExpectSyncColours(main().ConfigControls(), ConfigBlock(k));
    }
  }
  void ExpectTransferEndedLoggedIn() {
    EXPECT_FALSE(FormProgres->isVisible());
    EXPECT_FALSE(FormProgres->Panel_bar->Visible());
    EXPECT_TRUE(main().Icon_get->Enabled());
    EXPECT_TRUE(main().Icon_put->Enabled());
    EXPECT_TRUE(main().Pobierz1->Enabled());
    EXPECT_TRUE(main().Zapisz1->Enabled());
    EXPECT_EQ(link().StatusEnabled, 1);
    EXPECT_TRUE(main().StatusBar->Visible());
    EXPECT_FALSE(main().Transfer().Running());
  }
  // Stopped short, and the window says so: no toolbar, no live status, as
  // after a failed wait, though still logged in with the menu to start again.
  void ExpectTransferStoppedLoggedIn() {
    EXPECT_FALSE(FormProgres->isVisible());
    EXPECT_FALSE(FormProgres->Panel_bar->Visible());
    EXPECT_FALSE(main().Icon_get->Enabled());
    EXPECT_FALSE(main().Icon_put->Enabled());
    EXPECT_TRUE(main().Pobierz1->Enabled());
    EXPECT_TRUE(main().Zapisz1->Enabled());
    EXPECT_EQ(link().StatusEnabled, 0);
    EXPECT_FALSE(main().StatusBar->Visible());
    EXPECT_EQ(link().LoggedIn, 1);
    EXPECT_FALSE(main().Transfer().Running());
  }
  std::vector<int> CommandsFrom(std::size_t first) {
    std::vector<int> out;
    const auto log = sim.FrameLog();
    for (std::size_t i = first; i < log.size(); ++i)
      if (log[i].command != cmdStatus) out.push_back(log[i].command);
    return out;
  }
  static std::vector<int> Commands(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; c += 2) out.push_back(c);
    return out;
  }
  // Records the bar's positions as they are shown.
  void WatchBar() {
    bar.clear();
    QObject::connect(FormProgres->Bar, &TGauge::progressChanged, FormProgres, [this](int p) { bar.push_back(p); });
  }
  std::vector<int> bar;
};

}  // namespace alvo::test
