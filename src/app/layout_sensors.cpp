// "Czujniki": for each temperature sensor and for humidity the three SMS
// texts and the limits; then the status-query keyword and what its reply holds.
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "app/main_window.h"

namespace alvo {

using namespace layout;

QWidget* TMain::BuildSensorsGroup() {
  GroupBox9 = Make<TGroupBox>(this, QStringLiteral("GroupBox9"));
  GroupBox9->SetCaption(QStringLiteral("Czujniki"));
  QWidget* g = GroupBox9;
  PageControl1 = Make<TPageControl>(g, QStringLiteral("PageControl1"));

  // A limit edit, its starting text and its spin; a null edit marks a slot with no limit.
  struct Limit {
    TEdit** edit;
    const char* name;
    const char* text;
    TSpinButton** spin;
    const char* spinName;
  };
  // One entry per tab: four sheets, each with three SMS text edits and up to three limits, all
  // filled in by the loop below.
  const struct {
    TTabSheet** sheet;
    const char* sheetName;
    const char* caption;
    const char* spoken;  // the tab's name for a screen reader, without the sensor type
    TEdit** texts[3];
    const char* textNames[3];
    Limit limits[3];  // MAX, MIN, Korekta; humidity has no correction
  } tabs[] = {
      {&TabSheet3,
       "TabSheet3",
       "Temp.1",
       "Temp.1",
       {&Edit_T1a, &Edit_T1ok, &Edit_T1n},
       {"Edit_T1a", "Edit_T1ok", "Edit_T1n"},
       {{&Edit_T1Max, "Edit_T1Max", "+8", &SpinButton1, "SpinButton1"},
        {&Edit_T1Min, "Edit_T1Min", "+2", &SpinButton2, "SpinButton2"},
        {&Edit_T1Korekta, "Edit_T1Korekta", "+0,0", &SpinButton3, "SpinButton3"}}},
      {&TabSheet4,
       "TabSheet4",
       "Temp.2",
       "Temp.2",
       {&Edit_T2a, &Edit_T2ok, &Edit_T2n},
       {"Edit_T2a", "Edit_T2ok", "Edit_T2n"},
       {{&Edit_T2Max, "Edit_T2Max", "+8", &SpinButton4, "SpinButton4"},
        {&Edit_T2Min, "Edit_T2Min", "+2", &SpinButton5, "SpinButton5"},
        {&Edit_T2Korekta, "Edit_T2Korekta", "+0,0", &SpinButton6, "SpinButton6"}}},
      {&TabSheet5,
       "TabSheet5",
       "Temp.3 [DHT22]",
       "Temp.3",
       {&Edit_T3a, &Edit_T3ok, &Edit_T3n},
       {"Edit_T3a", "Edit_T3ok", "Edit_T3n"},
       {{&Edit_T3Max, "Edit_T3Max", "+8", &SpinButton11, "SpinButton11"},
        {&Edit_T3Min, "Edit_T3Min", "+2", &SpinButton10, "SpinButton10"},
        {&Edit_T3Korekta, "Edit_T3Korekta", "+0,0", &SpinButton9, "SpinButton9"}}},
      {&TabSheet6,
       "TabSheet6",
       "Wilgotność.[DHT22]",
       "Wilgotność",
       {&Edit_Wa, &Edit_Wok, &Edit_Wn},
       {"Edit_Wa", "Edit_Wok", "Edit_Wn"},
       {{&Edit_WMax, "Edit_WMax", "90", &SpinButton14, "SpinButton14"},
        {&Edit_WMin, "Edit_WMin", "30", &SpinButton13, "SpinButton13"},
        {nullptr, nullptr, nullptr, nullptr, nullptr}}},
  };
  // Row i pairs text label i with limit label i, so MAX sits beside Wysoka, MIN beside Norma and
  // Korekta beside Niska.
  const char* const textLabels[3] = {"Wysoka", "Norma", "Niska"};
  const char* const limitLabels[3] = {"MAX", "MIN", "Korekta"};

  for (const auto& tab : tabs) {
    auto* sheet = Make<TTabSheet>(PageControl1, QString::fromLatin1(tab.sheetName));
    // Captions and spoken names are read as UTF-8 because they may hold Polish letters.
    sheet->SetCaption(QString::fromUtf8(tab.caption));
    *tab.sheet = sheet;
    const QString spoken = QString::fromUtf8(tab.spoken);
    auto* grid = MakeGrid(sheet);
    for (int i = 0; i < 3; ++i) {
      const QString label = QString::fromLatin1(textLabels[i]);
      auto* heading = MakeLabel(sheet, label);
      // SMS texts take up to 30 characters and get at least 24 average characters of width.
      TEdit* text = MakeEdit(sheet, QString::fromLatin1(tab.textNames[i]), 30);
      heading->SetFocusControl(text);
      // Example: "Wilgotność Niska" for the humidity tab's third text.
      SetAccessibleName(text, spoken + QLatin1Char(' ') + label);
      MinWidth(text, 24);
      *tab.texts[i] = text;
      grid->addWidget(heading, i, 0);
      grid->addWidget(text, i, 1);

      const Limit& limit = tab.limits[i];
      // The humidity tab's third slot is empty, so its third row has a text but no Korekta edit or
      // spin.
      if (!limit.edit) continue;
      const QString limitLabel = QString::fromLatin1(limitLabels[i]);
      auto* limitHeading = MakeLabel(sheet, limitLabel);
      // A maxLength of 0 sets no limit. The edit is read-only, right-aligned and five digits wide.
      TEdit* edit = MakeEdit(sheet, QString::fromLatin1(limit.name), 0, QString::fromLatin1(limit.text));
      limitHeading->SetFocusControl(edit);
      edit->SetReadOnly(true);
      edit->setAlignment(Qt::AlignRight);
      FitWidth(edit, 5);
      const QString limitName = spoken + QLatin1Char(' ') + limitLabel;
      SetAccessibleName(edit, limitName);
      *limit.edit = edit;
      *limit.spin = MakeSpin(sheet, QString::fromLatin1(limit.spinName), edit, limitName + QStringLiteral(" zmiana"));
      // Columns 3 to 5 hold the limit heading, the edit and the spin. The spin is made after its
      // edit because it copies the edit's height.
      grid->addWidget(limitHeading, i, 3);
      grid->addWidget(edit, i, 4);
      grid->addWidget(*limit.spin, i, 5);
    }
    // Column 2 is a gap of 3 * kSpacing between the texts and the limits.
    grid->setColumnMinimumWidth(2, 3 * kSpacing);
    // The humidity tab has no "Korekta"; keep its limits where the other tabs have them.
    grid->setColumnMinimumWidth(3, sheet->fontMetrics().horizontalAdvance(QString::fromLatin1(limitLabels[2])));
    // The text column takes the spare width, and the row below the three takes the spare height.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    PageControl1->AddSheet(sheet);
  }
  // The Temp.1 tab is shown first.
  PageControl1->SetActivePage(TabSheet3);

  // Status-query keyword: at most four characters, default "?", with width for five 'W'.
  JakiStan = MakeEdit(g, QStringLiteral("JakiStan"), 4, QStringLiteral("?"));
  FitWidth(JakiStan, 5, QLatin1Char('W'));
  auto* queryLabel = MakeLabel(g, QStringLiteral("Zapytanie o stan:"), JakiStan);

  // Six reply boxes fill columns 4 to 9, with headings in row 0 over the boxes in row 1.
  const struct {
    TCheckBox** box;
    const char* name;
    const char* label;
  } replies[] = {{&T1send, "T1send", "T1"},      {&T2send, "T2send", "T2"}, {&T3send, "T3send", "T3"},
                 {&Wilgsend, "Wilgsend", "Wil"}, {&DCsend, "DCsend", "DC"}, {&ACsend, "ACsend", "EX"}};
  auto* bottom = new QGridLayout;
  bottom->setHorizontalSpacing(kSpacing);
  bottom->setVerticalSpacing(1);
  // The query label and its edit sit in row 1 so that they line up with the boxes, not with the
  // headings.
  bottom->addWidget(queryLabel, 1, 0);
  bottom->addWidget(JakiStan, 1, 1);
  bottom->setColumnMinimumWidth(2, 4 * kSpacing);
  const QString replyHeading = QStringLiteral("Wyślij odpowiedź:");
  auto* replyLabel = MakeLabel(g, replyHeading);
  bottom->addWidget(replyLabel, 1, 3);
  int column = 4;
  for (const auto& r : replies) {
    const QString label = QString::fromLatin1(r.label);
    TCheckBox* box = MakeBox(g, QString::fromLatin1(r.name));
    SetAccessibleName(box, QStringLiteral("Wyślij odpowiedź ") + label);
    *r.box = box;
    // The first box, T1, is the buddy of "Wyślij odpowiedź:", and each box also has its own
    // heading as buddy.
    if (column == 4) replyLabel->SetFocusControl(box);
    auto* heading = MakeLabel(g, label, box);
    heading->setAlignment(Qt::AlignCenter);
    bottom->addWidget(heading, 0, column, Qt::AlignHCenter);
    bottom->addWidget(box, 1, column, Qt::AlignHCenter);
    // Each column is at least 24 px wide, so short headings such as "T1" do not crowd each other.
    bottom->setColumnMinimumWidth(column, 24);
    ++column;
  }
  // Column 10 takes the spare width, which packs the boxes to the left.
  bottom->setColumnStretch(column, 1);

  auto* outer = new QVBoxLayout(g);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  outer->setSpacing(kSpacing);
  // The sheets take the spare height, and the reply grid keeps its own.
  outer->addWidget(PageControl1, 1);
  outer->addLayout(bottom);
  return GroupBox9;
}

}  // namespace alvo
