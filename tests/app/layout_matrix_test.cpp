// The 176 notification-matrix boxes: named by source, channel and telephone,
// reachable through the byte table, on their tab in screen order, and the
// 32 voice boxes of the readings disabled.
#include <gtest/gtest.h>

#include <QAccessible>
#include <set>

#include "main_window_lookup.h"

namespace alvo::test {
namespace {

// One row of the matrix: k orders it in the byte table, part spells it in object names, and
// rowLabel is what the screen and a screen reader show, so the AC row's boxes are named BoxAC… but
// heard as "EX".
struct Source {
  int k;  // place in the matrix bytes
  QString part;
  QString rowLabel;
  int screenRow;  // top = 0
  bool reading;   // T1, T2, T3, humidity: no voice call
};

// Byte order and screen order differ: T3 and humidity come after AC and DC in the table but stand
// above them on screen.
const Source kSources[] = {
    {0, "IN1", "IN1", 0, false}, {1, "IN2", "IN2", 1, false}, {2, "IN3", "IN3", 2, false}, {3, "IN4", "IN4", 3, false},
    {4, "IN5", "IN5", 4, false}, {5, "T1", "T1", 5, true},    {6, "T2", "T2", 6, true},    {7, "AC", "EX", 9, false},
    {8, "DC", "DC", 10, false},  {9, "T3", "T3", 7, true},    {10, "W", "Wil.", 8, true},
};

// T marks SMS and S voice: the AC row, voice, telephone 3 gives BoxACS3.
QString BoxName(const Source& s, bool voice, int telephone) {
  return QStringLiteral("Box%1%2%3").arg(s.part, voice ? "S" : "T").arg(telephone);
}

class NotifyMatrix : public ::testing::Test {
 protected:
  void SetUp() override { LayOut(window); }
  TMain window;
};

TEST_F(NotifyMatrix, EveryBoxIsNamedByTheRuleAndSitsInTheTableAtItsBit) {
  std::set<TCheckBox*> seen;
  for (const Source& s : kSources) {
    for (bool voice : {false, true}) {
      // Each row has an SMS byte at 2k and a voice byte at 2k + 1, with one bit for each
      // telephone: T3's voice byte is 2*9 + 1 = 19.
      const int byte = 2 * s.k + (voice ? 1 : 0);
      for (int n = 1; n <= 8; ++n) {
        const QString name = BoxName(s, voice, n);
        SCOPED_TRACE(name.toStdString());
        TCheckBox* box = Control<TCheckBox>(window, name);
        ASSERT_TRUE(box);
        EXPECT_EQ(window.NotifyBox(byte, n), box);
        EXPECT_EQ(box->parentWidget(), voice ? window.TabSheet2 : window.TabSheet1);
        EXPECT_EQ(box->Caption(), "");
        EXPECT_FALSE(box->Checked());
        EXPECT_EQ(box->Enabled(), !(voice && s.reading));
        seen.insert(box);
      }
    }
  }
  // 11 rows, 2 channels and 8 telephones make 176, so no two table slots share a box.
  EXPECT_EQ(seen.size(), 176u) << "each box belongs to exactly one bit";
}

TEST_F(NotifyMatrix, ExactlyTheVoiceBoxesOfTheReadingsAreDisabled) {
  int disabled = 0;
  for (int byte = 0; byte < TMain::kNotifyBytes; ++byte)
    for (int n = 1; n <= 8; ++n) disabled += window.NotifyBox(byte, n)->Enabled() ? 0 : 1;
  EXPECT_EQ(disabled, 32);
  // 11, 13, 19 and 21 are the voice bytes of T1, T2, T3 and humidity (k of 5, 6, 9 and 10); 4
  // bytes of 8 boxes make the 32.
  for (int byte : {11, 13, 19, 21})
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(window.NotifyBox(byte, n)->Enabled()) << byte << "/" << n;
}

TEST_F(NotifyMatrix, SpotChecksOfTheNamingRule) {
  const struct {
    int byte;
    int telephone;
    QString name;
  } cases[] = {{0, 1, "BoxIN1T1"}, {0, 8, "BoxIN1T8"}, {1, 1, "BoxIN1S1"}, {10, 1, "BoxT1T1"}, {14, 1, "BoxACT1"},
               {17, 8, "BoxDCS8"}, {18, 1, "BoxT3T1"}, {20, 1, "BoxWT1"},  {21, 8, "BoxWS8"}};
  for (const auto& c : cases) EXPECT_EQ(window.NotifyBox(c.byte, c.telephone)->Name(), c.name);
}

TEST_F(NotifyMatrix, OutsideTheMatrixThereIsNoBox) {
  // Valid bytes run from 0 to 21 and telephones from 1 to 8; each pair here falls just outside or
  // far outside.
  const std::pair<int, int> outside[] = {{-1, 1}, {22, 1}, {0, 0}, {0, 9}, {21, -3}, {1000, 4}};
  for (auto [byte, telephone] : outside)
    EXPECT_EQ(window.NotifyBox(byte, telephone), nullptr) << byte << "/" << telephone;
}

TEST_F(NotifyMatrix, RowsAndColumnsStandInScreenOrder) {
  for (bool voice : {false, true}) {
    for (const Source& s : kSources) {
      for (const Source& t : kSources) {
        if (s.screenRow >= t.screenRow) continue;
        // voice converts to 0 or 1, which picks the SMS or the voice byte; rows are compared only
        // on the first telephone's box.
        EXPECT_LT(window.NotifyBox(2 * s.k + voice, 1)->y(), window.NotifyBox(2 * t.k + voice, 1)->y())
            << s.rowLabel.toStdString() << " above " << t.rowLabel.toStdString();
      }
      for (int n = 1; n < 8; ++n) {
        TCheckBox* box = window.NotifyBox(2 * s.k + voice, n);
        TCheckBox* next = window.NotifyBox(2 * s.k + voice, n + 1);
        EXPECT_LT(box->x(), next->x());
        EXPECT_EQ(box->y(), next->y());
      }
    }
  }
}

TEST_F(NotifyMatrix, ScreenReadersHearRowChannelAndTelephone) {
  for (const Source& s : kSources) {
    for (bool voice : {false, true}) {
      for (int n = 1; n <= 8; ++n) {
        TCheckBox* box = window.NotifyBox(2 * s.k + voice, n);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(a);
        // The spoken name joins row label, channel and telephone, so BoxACT3 is heard as "EX SMS
        // 3".
        EXPECT_EQ(a->text(QAccessible::Name),
                  QStringLiteral("%1 %2 %3").arg(s.rowLabel, voice ? "Voice" : "SMS").arg(n));
      }
    }
  }
}

}  // namespace
}  // namespace alvo::test
