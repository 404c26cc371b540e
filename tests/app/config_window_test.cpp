// The block table against the real window: every control it names, every
// row decoded into and encoded from its controls, the options block's order
// and side effects, and the operator list.
#include <QAbstractItemView>
#include <QTest>
#include <random>

#include "app/block_rows.h"
#include "app/main_window_lookup.h"
#include "config/block_controls.h"
#include "config/options_block.h"
#include "config/smsc_presets.h"
#include "config/sync_colours.h"
#include "platform/ansi.h"

namespace alvo::test {
namespace {

class ConfigWindow : public ::testing::Test {
 protected:
  TMain window;
  const BlockControls& controls() { return window.ConfigControls(); }

  // Every control of every row paints itself red when its value changes, as
  // the modified marks do, on top of whatever its handler already does.
  void MarkOnChange() {
    for (const TConfigBlock& row : ConfigBlocks)
      for (const TBlockControl& c : row.Controls)
        controls().Visit(c, [](auto* control) {
          using T = std::remove_pointer_t<decltype(control)>;
          TNotifyEvent* event = nullptr;
          if constexpr (std::is_same_v<T, TCheckBox>) event = &control->OnClick;
          else event = &control->OnChange;
          *event = [control, previous = *event](QObject* sender) {
            if (previous) previous(sender);
            control->SetColor(clRed);
          };
        });
  }
  void MarkRow(const TConfigBlock& row) { test::MarkRow(controls(), row); }
  void ExpectSyncColours(const TConfigBlock& row) { test::ExpectSyncColours(controls(), row); }
  // A payload for each row that differs from what the window shows.
  static Bytes PayloadOf(const TConfigBlock& row, std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    const auto random = [&](std::size_t n) {
      Bytes b(n, '\0');
      for (char& c : b) c = static_cast<char>(byte(rng));
      return b;
    };
    switch (row.Encoding) {
      case TBlockEncoding::beText: return ToAnsi(QStringLiteral("Wiersz %1 ąę").arg(row.Position()));
      case TBlockEncoding::beNotifyMatrix: return random(22);
      case TBlockEncoding::beOptionsBlock: return BytesOf({0x81, 12, 3, 7, 1, 99, 250, 0x15, 48, 2, 8, 0, 5, 0x2A});
      case TBlockEncoding::beLimitsBlock: return random(13);
    }
    return {};
  }
};

TEST_F(ConfigWindow, EveryControlTheTablesNameExistsWithItsKind) {
  for (const TConfigBlock& row : ConfigBlocks) {
    for (const TBlockControl& c : row.Controls) {
      const QString name = QString::fromLatin1(c.name);
      switch (c.kind) {
        case TControlKind::ckEdit: EXPECT_NE(Control<TEdit>(window, name), nullptr); break;
        case TControlKind::ckCheckBox: EXPECT_NE(Control<TCheckBox>(window, name), nullptr); break;
        case TControlKind::ckComboBox: EXPECT_NE(Control<TComboBox>(window, name), nullptr); break;
      }
    }
    if (row.PresetList) {
      EXPECT_NE(Control<TComboBox>(window, QString::fromLatin1(row.PresetList)), nullptr);
    }
  }
  for (const TOptionBit& bit : kOutputModeBits) EXPECT_NE(Control<TCheckBox>(window, bit.box), nullptr);
  for (const TOptionBit& bit : kOptionFlagBits) EXPECT_NE(Control<TCheckBox>(window, bit.box), nullptr);
  for (const TOptionBit& bit : kStatusReplyBits) EXPECT_NE(Control<TCheckBox>(window, bit.box), nullptr);
  for (const TOptionField& f : kOptionNumbers) EXPECT_NE(Control<TEdit>(window, f.control), nullptr);
  for (const TOptionField& f : kThresholdLists) EXPECT_NE(Control<TComboBox>(window, f.control), nullptr);
  // The limits row and the limit displays are the same 13 edits.
  for (const TBlockControl& c : ConfigBlock(kLimitsBlock).Controls) {
    bool found = false;
    for (std::size_t id = 0; id < kLimitCount; ++id)
      found |= window.LimitEdit(static_cast<TLimitId>(id))->objectName() == QLatin1String(c.name);
    EXPECT_TRUE(found) << c.name;
  }
}

// Values first, colours last: whatever the values' change events paint, each
// row ends in its sync colours, and encodes back what it decoded.
TEST_F(ConfigWindow, EveryRowDecodesIntoItsControlsAndEncodesBackTheSameBytes) {
  MarkOnChange();
  std::mt19937 rng(50);
  for (const TConfigBlock& row : ConfigBlocks) {
    SCOPED_TRACE("row " + std::to_string(row.Position()));
    const Bytes payload = PayloadOf(row, rng);
    window.DecodeConfigBlock(row, payload);
    ExpectSyncColours(row);
    EXPECT_EQ(window.EncodeConfigBlock(row), payload);
  }
  // A text row's edit shows the text; nothing was cut to the edit's length.
  EXPECT_EQ(window.Edit_pin->Text(), QStringLiteral("Wiersz 1 ąę"));
}

TEST_F(ConfigWindow, PaintingARowGivesEachControlItsSyncColourAfterAWrite) {
  for (const TConfigBlock& row : ConfigBlocks) {
    MarkRow(row);
    window.PaintSyncColours(row);
    ExpectSyncColours(row);
  }
  EXPECT_EQ(window.Combo_operator->Color(), clSyncNumber) << "the operator list keeps its start-up colour";
}

TEST_F(ConfigWindow, OptionsReadSetsTheDailyLimitsColourBeforeTheRestAndTheRestLast) {
  MarkRow(ConfigBlock(kOptionsBlock));
  std::vector<std::pair<TColor, TColor>> seen;  // Edit_LimitSMS and IleTest when each output time changes
  for (TEdit* time : {window.Out1Czas, window.Out4Czas})
    time->OnChange = [this, &seen](QObject*) {
      seen.emplace_back(window.Edit_LimitSMS->Color(), window.IleTest->Color());
    };
  window.DecodeOptionsBlock(BytesOf({0, 7, 8, 9, 9, 9, 9, 0, 12, 0, 0, 0, 0, 0}));
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& [limit, period] : seen) {
    EXPECT_EQ(limit, clSyncNumber) << "the limits are painted as they are set";
    EXPECT_EQ(period, clRed) << "the rest is painted at the end";
  }
  ExpectSyncColours(ConfigBlock(kOptionsBlock));
}

TEST_F(ConfigWindow, OptionsReadShowsEveryByteAndNoChoiceForIndexesOutsideTheList) {
  window.ComboOut1->SetItemIndex(3);
  window.ComboOut2->SetItemIndex(3);
  window.DecodeOptionsBlock(BytesOf({0x81, 255, 0, 5, 5, 5, 5, 0, 24, 9, 255, 8, 0, 0}));
  EXPECT_EQ(window.Edit_LimitSMS->Text(), QStringLiteral("255")) << "three digits, though two can be typed";
  EXPECT_EQ(window.ComboOut1->ItemIndex(), -1);
  EXPECT_EQ(window.ComboOut2->ItemIndex(), -1);
  EXPECT_EQ(window.ComboOut3->ItemIndex(), otHumidityMax);
  EXPECT_EQ(window.ComboOut4->ItemIndex(), otNone);
  const Bytes written = window.EncodeOptionsBlock();
  EXPECT_EQ(ByteAt(written, 1), 255);
  EXPECT_EQ(ByteAt(written, 9), 255);
  EXPECT_EQ(ByteAt(written, 10), 255);
  // 0x81: normally closed OUT1 and monostable OUT4 alone.
  for (const TOptionBit& bit : kOutputModeBits)
    EXPECT_EQ(controls().Box(bit.box)->Checked(), bit.bit == 7 || bit.bit == 0) << bit.box;
  EXPECT_EQ(window.EncodeOutputModes(), Bytes(1, '\x81'));
}

// The mini-CA box clear, OUT1 as the signalling device ticked: the box is
// set after the mode, so it ends ticked, and stays disabled.
TEST_F(ConfigWindow, TheSignallingBoxFollowsItsBitWhateverTheModeLeftIt) {
  const Bytes signallingOnly = BytesOf({0, 0, 0, 5, 5, 5, 5, 0x10, 24, 0, 0, 0, 0, 0});
  window.DecodeOptionsBlock(signallingOnly);
  EXPECT_FALSE(window.BoxCA->Checked());
  EXPECT_TRUE(window.BoxOut1sygn->Checked());
  EXPECT_FALSE(window.BoxOut1sygn->Enabled());
  EXPECT_EQ(window.BoxOut1sygn->Color(), clWindow);
  // From the mini-CA mode: clearing BoxCA disables and clears the box, and its bit ticks it again.
  window.BoxCA->SetChecked(true);
  window.BoxOut1sygn->SetChecked(true);
  window.DecodeOptionsBlock(signallingOnly);
  EXPECT_FALSE(window.BoxCA->Checked());
  EXPECT_TRUE(window.BoxOut1sygn->Checked());
  EXPECT_FALSE(window.BoxOut1sygn->Enabled());
  // The order of the option boxes: each click handler sees the boxes before it already set.
  std::vector<bool> potwSeenByCA;
  window.BoxCA->OnClick = [&](QObject*) { potwSeenByCA.push_back(window.BoxPotw->Checked()); };
  window.DecodeOptionsBlock(BytesOf({0, 0, 0, 5, 5, 5, 5, 0x09, 24, 0, 0, 0, 0, 0}));
  EXPECT_EQ(potwSeenByCA, std::vector<bool>{true});
  EXPECT_FALSE(window.BoxOut1sygn->Checked());
}

TEST_F(ConfigWindow, ANumberThatIsNoNumberStopsTheEncodingBeforeAnythingIsSent) {
  for (TEdit* field : {window.Edit_LimitSMS, window.Out1Czas, window.IleTest}) {
    for (const QString& text : {QString(), QStringLiteral("1a"), QStringLiteral(" 5")}) {
      const QString kept = field->Text();
      field->SetText(text);
      EXPECT_THROW(window.EncodeConfigBlock(ConfigBlock(kOptionsBlock)), EConvertError)
          << field->Name().toStdString() << " '" << text.toStdString() << "'";
      field->SetText(kept);
    }
  }
  window.Out1Czas->SetText(QStringLiteral("07"));
  EXPECT_EQ(ByteAt(window.EncodeOptionsBlock(), 3), 7);
  EXPECT_EQ(window.EncodeOptionsBlock().size(), kOptionsBlockSize);
}

TEST_F(ConfigWindow, AnEmptyEditIsWrittenAsAnEmptyPayload) {
  window.Edit_Tel1->SetText(QString());
  EXPECT_EQ(window.EncodeConfigBlock(ConfigBlock(3)), Bytes());
}

class OperatorList : public ConfigWindow {
 protected:
  void SetUp() override {
    LayOut(window);
    // Count the number's changes, keeping what its own handler does (its mark).
    window.Edit_operator->OnChange = [this, previous = window.Edit_operator->OnChange](QObject* s) {
      if (previous) previous(s);
      ++changes;
    };
  }
  // Opens the list and clicks an item, or closes it with Escape for a negative index.
  void CloseOn(int item) {
    TComboBox* list = window.Combo_operator;
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (item < 0) {
      QTest::keyClick(view, Qt::Key_Escape);
    } else {
      const QRect at = view->visualRect(view->model()->index(item, 0));
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  int changes = 0;
};

TEST_F(OperatorList, ClosingOnAPresetFillsItsNumberAndOnTheOtherEmptiesIt) {
  CloseOn(2);
  EXPECT_EQ(window.Combo_operator->ItemIndex(), 2);
  EXPECT_EQ(window.Edit_operator->Text(), QStringLiteral("+48601000310"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(window.Edit_operator->Color(), clRed) << "a new number marks the edit";
  window.Edit_operator->SetColor(clSyncNumber);
  CloseOn(2);
  EXPECT_EQ(changes, 1) << "the number shown already: nothing changes";
  EXPECT_EQ(window.Edit_operator->Color(), clSyncNumber) << "and nothing is marked";
  CloseOn(kOtherOperator);
  EXPECT_EQ(window.Edit_operator->Text(), QString());
  EXPECT_EQ(changes, 2);
  CloseOn(0);
  EXPECT_EQ(window.Edit_operator->Text(), QStringLiteral("+48501200777"));
  EXPECT_EQ(window.Combo_operator->Color(), clSyncNumber) << "the list itself is never marked";
}

TEST_F(OperatorList, ClosingWithNoItemChosenChangesNothing) {
  window.Edit_operator->SetText(QStringLiteral("+48111"));
  changes = 0;
  window.Combo_operator->SetItemIndex(-1);
  CloseOn(-1);
  EXPECT_EQ(window.Edit_operator->Text(), QStringLiteral("+48111"));
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace alvo::test
