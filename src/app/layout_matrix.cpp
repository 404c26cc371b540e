// "Opcje wejść": the notification matrix (which source notifies which
// telephone by SMS and by voice call) and the automatic test SMS.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "app/main_window.h"
#include "config/notify_matrix.h"

namespace alvo {

using namespace layout;

namespace {

// The sources in the order their rows stand on screen: T3 and humidity come
// before the supplies although their bytes come after.
std::array<std::size_t, kAlarmSources.size()> SourcesInTabOrder() {
  // Each tabRow is taken as a distinct 1-based screen row, and source k lands at order[tabRow -
  // 1]. Example: a source at index 5 with tabRow 3 gives order[2] = 5, so it is the third row.
  std::array<std::size_t, kAlarmSources.size()> order{};
  for (std::size_t k = 0; k < kAlarmSources.size(); ++k)
    order[static_cast<std::size_t>(kAlarmSources[k].tabRow - 1)] = k;
  return order;
}

}  // namespace

QWidget* TMain::BuildMatrixGroup() {
  GroupBox5 = Make<TGroupBox>(this, QStringLiteral("GroupBox5"));
  GroupBox5->SetCaption(QStringLiteral("Opcje wejść"));
  QWidget* g = GroupBox5;

  TabSMSVoice = Make<TPageControl>(g, QStringLiteral("TabSMSVoice"));
  TabSheet1 = Make<TTabSheet>(TabSMSVoice, QStringLiteral("TabSheet1"));
  TabSheet2 = Make<TTabSheet>(TabSMSVoice, QStringLiteral("TabSheet2"));
  TabSheet1->SetCaption(QStringLiteral("SMS"));
  TabSheet2->SetCaption(QStringLiteral("Voice"));

  // The SMS sheet and the Voice sheet are built by the same loop. The voice pass takes the odd
  // bytes and the letter S, and it may disable boxes.
  const struct {
    TTabSheet* sheet;
    bool voice;
  } tabs[] = {{TabSheet1, false}, {TabSheet2, true}};
  for (const auto& tab : tabs) {
    QWidget* s = tab.sheet;
    auto* grid = MakeGrid(s);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    // The column headings are kept so that the boxes of the first row can become their buddies.
    QLabel* headings[kTelephones] = {};
    for (int n = 1; n <= kTelephones; ++n) {
      headings[n - 1] = MakeLabel(s, QString::number(n));
      headings[n - 1]->setAlignment(Qt::AlignCenter);
      grid->addWidget(headings[n - 1], 0, n);
    }
    int row = 1;
    for (const std::size_t k : SourcesInTabOrder()) {
      const TAlarmSource& source = kAlarmSources[k];
      const QString rowLabel = QString::fromLatin1(source.rowLabel);
      auto* heading = MakeLabel(s, rowLabel);
      grid->addWidget(heading, row, 0);
      // Each source owns two adjacent bytes: SMS at 2k and voice at 2k + 1. Example: k = 3 on the
      // Voice sheet gives byte 7.
      const std::size_t byte = 2 * k + (tab.voice ? 1 : 0);
      for (int n = 1; n <= kTelephones; ++n) {
        // Example: on the SMS sheet, telephone 4 gives "Box" + namePart + "T4"; the Voice sheet
        // uses "S" in place of "T".
        const QString name =
            QStringLiteral("Box%1%2%3")
                .arg(QString::fromLatin1(source.namePart), tab.voice ? QStringLiteral("S") : QStringLiteral("T"))
                .arg(n);
        TCheckBox* box = MakeBox(s, name);
        SetAccessibleName(box, QStringLiteral("%1 %2 %3")
                                   .arg(rowLabel, tab.voice ? QStringLiteral("Voice") : QStringLiteral("SMS"))
                                   .arg(n));
        // Voice boxes of sources that are not voiceClickable are still built and stored, but they
        // stay disabled.
        if (tab.voice && !source.voiceClickable) box->SetEnabled(false);
        notifyBoxes_[byte][n - 1] = box;
        grid->addWidget(box, row, n, Qt::AlignCenter);
        // The row heading points at telephone 1's box, and each column heading points at the box
        // in the first row.
        if (n == 1) heading->SetFocusControl(box);
        if (row == 1) headings[n - 1]->setBuddy(box);
      }
      ++row;
    }
    // Stretch in the row and the column after the last keeps the boxes packed top-left as the
    // sheet grows.
    for (int n = 1; n <= kTelephones; ++n) grid->setColumnMinimumWidth(n, 20);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(kTelephones + 1, 1);
    TabSMSVoice->AddSheet(tab.sheet);
  }
  TabSMSVoice->SetActivePage(TabSheet1);

  BoxAutoTest = MakeBox(g, QStringLiteral("BoxAutoTest"));
  const QString autoTest = QStringLiteral("Automatyczny SMS na telefon nr.1");
  SetAccessibleName(BoxAutoTest, autoTest);
  auto* autoTestLabel = MakeLabel(g, autoTest, BoxAutoTest);
  EditAutotest = MakeEdit(g, QStringLiteral("EditAutotest"), 15);
  EditAutotest->SetEnabled(false);
  SetAccessibleName(EditAutotest, QStringLiteral("Treść automatycznego SMS"));
  MinWidth(EditAutotest, 15);
  // Hours between test SMS: at most two characters, default 24, with width for three.
  IleTest = MakeEdit(g, QStringLiteral("IleTest"), 2, QStringLiteral("24"));
  SetAccessibleName(IleTest, QStringLiteral("Co ile godzin automatyczny SMS"));
  FitWidth(IleTest, 3);
  auto* hours = MakeLabel(g, QStringLiteral("H"), IleTest);

  auto* outer = new QVBoxLayout(g);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  outer->setSpacing(kSpacing);
  // The tab control takes all spare height, and the test row keeps its natural height.
  outer->addWidget(TabSMSVoice, 1);
  outer->addWidget(autoTestLabel);
  auto* test = new QHBoxLayout;
  test->setSpacing(kSpacing);
  test->addWidget(BoxAutoTest);
  test->addWidget(EditAutotest, 1);
  test->addWidget(IleTest);
  test->addWidget(hours);
  outer->addLayout(test);
  return GroupBox5;
}

TCheckBox* TMain::NotifyBox(int byte, int telephone) const {
  // An out-of-range byte or telephone gives nullptr; telephone is 1-based. Example: NotifyBox(7,
  // 2) returns the Voice box of source index 3 for telephone 2.
  if (byte < 0 || byte >= kNotifyBytes || telephone < 1 || telephone > kTelephones) return nullptr;
  return notifyBoxes_[byte][telephone - 1];
}

}  // namespace alvo
