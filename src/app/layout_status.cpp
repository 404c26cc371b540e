// "Stan": the controller's live state: input and output lamps, readings,
// the GSM modem's progress, pending events and signal level.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "app/main_window.h"

namespace alvo {

using namespace layout;

QWidget* TMain::BuildStatusGroup() {
  GroupBox6 = Make<TGroupBox>(this, QStringLiteral("GroupBox6"));
  GroupBox6->SetCaption(QStringLiteral("Stan"));
  QWidget* g = GroupBox6;

  // Panel2 holds the row of ten lamps: five inputs, F and the four outputs.
  Panel2 = Make<TPanel>(g, QStringLiteral("Panel2"));
  Panel2->SetHint(QStringLiteral("Stan wejść, kolor czerwony zwarte do masy"));
  const struct {
    TPanel** lamp;
    const char* name;
    const char* caption;
  } lamps[] = {{&PanelIN1, "PanelIN1", "In1"},   {&PanelIN2, "PanelIN2", "In2"},    {&PanelIN3, "PanelIN3", "In3"},
               {&PanelIN4, "PanelIN4", "In4"},   {&PanelIN5, "PanelIN5", "In5"},    {&PanelFab, "PanelFab", "F"},
               {&PanelPK, "PanelPK", "Out1"},    {&PanelOut2, "PanelOut2", "Out2"}, {&PanelOut3, "PanelOut3", "Out3"},
               {&PanelOut4, "PanelOut4", "Out4"}};
  auto* lampRow = new QHBoxLayout(Panel2);
  lampRow->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  lampRow->setSpacing(kSpacing);
  // Every lamp is sized from "Out4" plus padding. Example: "Out4" at 28 px and a 17 px line with
  // kSpacing 3 give 40 x 26.
  const int lampWidth = Panel2->fontMetrics().horizontalAdvance(QStringLiteral("Out4")) + 4 * kSpacing;
  const int lampHeight = Panel2->fontMetrics().height() + 3 * kSpacing;
  for (const auto& l : lamps) {
    auto* lamp = Make<TPanel>(Panel2, QString::fromLatin1(l.name));
    lamp->SetCaption(QString::fromLatin1(l.caption));
    // The caption doubles as the accessible name.
    SetAccessibleName(lamp, lamp->Caption());
    lamp->setFixedSize(lampWidth, lampHeight);
    *l.lamp = lamp;
    lampRow->addWidget(lamp);
  }

  Panel1 = Make<TPanel>(g, QStringLiteral("Panel1"));
  // Six readings share one grid, with labels in row 0 over edits in row 1. T1 to Wil. are
  // read-only, and DC and EX are set editable.
  const struct {
    TEdit** edit;
    const char* name;
    const char* label;
    bool readOnly;
  } readings[] = {{&Temp1, "Temp1", "T1", true}, {&Temp2, "Temp2", "T2", true}, {&Temp3, "Temp3", "T3", true},
                  {&Wilg, "Wilg", "Wil.", true}, {&Udc, "Udc", "DC", false},    {&Uac, "Uac", "EX", false}};
  auto* readingGrid = MakeGrid(Panel1);
  readingGrid->setVerticalSpacing(1);
  int column = 0;
  for (const auto& r : readings) {
    const QString label = QString::fromLatin1(r.label);
    // No length limit; each edit is six digits wide and right-aligned.
    TEdit* edit = MakeEdit(Panel1, QString::fromLatin1(r.name), 0);
    edit->SetReadOnly(r.readOnly);
    edit->setAlignment(Qt::AlignRight);
    FitWidth(edit, 6);
    SetAccessibleName(edit, label);
    *r.edit = edit;
    readingGrid->addWidget(MakeLabel(Panel1, label, edit), 0, column, Qt::AlignHCenter);
    readingGrid->addWidget(edit, 1, column);
    ++column;
  }

  GroupBox7 = Make<TGroupBox>(g, QStringLiteral("GroupBox7"));
  GroupBox7->SetCaption(QStringLiteral("Modemu GSM"));
  // The status bar, the pending-event count and the signal gauge share GroupBox7. The status bar
  // starts disabled.
  StatusBar = Make<TStatusBar>(GroupBox7, QStringLiteral("StatusBar"));
  StatusBar->SetEnabled(false);
  LabelZd = Make<TLabel>(GroupBox7, QStringLiteral("LabelZd"));
  LabelZd->SetCaption(QStringLiteral("Zd: 0"));
  LabelZd->SetHint(QStringLiteral("Ilość zdarzeń do obsługi"));
  // The gauge's accessible name matches its label without the colon.
  BarRSSI = Make<TGauge>(GroupBox7, QStringLiteral("BarRSSI"));
  // The signal gauge runs from 0 to 20 and starts empty.
  BarRSSI->SetRange(0, 20);
  BarRSSI->SetProgress(0);
  BarRSSI->SetForeColor(clBlue);
  BarRSSI->SetColor(clBtnFace);
  SetAccessibleName(BarRSSI, QStringLiteral("Syg. GSM"));
  auto* signalLabel = MakeLabel(GroupBox7, QStringLiteral("Syg. GSM:"), BarRSSI);
  auto* modem = new QVBoxLayout(GroupBox7);
  modem->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  modem->setSpacing(kSpacing);
  // The modem's state texts are long; keep room for them whether the bar is shown or not.
  StatusBar->setMinimumWidth(StatusBar->fontMetrics().averageCharWidth() * 34);
  StatusBar->setFixedHeight(StatusBar->sizeHint().height());
  // It is hidden while the status view is off; the group must not jump.
  QSizePolicy keep = StatusBar->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  StatusBar->setSizePolicy(keep);
  // The status bar sits above the signal row.
  modem->addWidget(StatusBar);
  // The event count comes first, then a gap of 3 * kSpacing, then the signal label and the gauge,
  // which takes the spare width.
  auto* signal = new QHBoxLayout;
  signal->setSpacing(kSpacing);
  signal->addWidget(LabelZd);
  signal->addSpacing(3 * kSpacing);
  signal->addWidget(signalLabel);
  signal->addWidget(BarRSSI, 1);
  modem->addLayout(signal);

  // The lamps and the readings keep their size and are centred vertically; the modem group takes
  // the rest of the width, with 2 * kSpacing between them.
  auto* row = new QHBoxLayout(g);
  row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  row->setSpacing(2 * kSpacing);
  row->addWidget(Panel2, 0, Qt::AlignVCenter);
  row->addWidget(Panel1, 0, Qt::AlignVCenter);
  row->addWidget(GroupBox7, 1);
  return GroupBox6;
}

}  // namespace alvo
