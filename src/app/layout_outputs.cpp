// "Opcje wyjść": for each of the four outputs its command words, the reading
// that drives it, its contact and monostable settings; then the confirmation SMS.
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "app/main_window.h"

namespace alvo {

using namespace layout;

QWidget* TMain::BuildOutputsGroup() {
  GroupBox2 = Make<TGroupBox>(this, QStringLiteral("GroupBox2"));
  GroupBox2->SetCaption(QStringLiteral("Opcje wyjść"));
  QWidget* g = GroupBox2;

  // The readings that can drive an output, starting with "Brak"; all four combos share this list.
  const QStringList thresholds = {QStringLiteral("Brak"),   QStringLiteral("T1 MIN"),  QStringLiteral("T1 MAX"),
                                  QStringLiteral("T2 MIN"), QStringLiteral("T2 MAX"),  QStringLiteral("T3 MIN"),
                                  QStringLiteral("T3 MAX"), QStringLiteral("Wil MIN"), QStringLiteral("Wil MAX")};
  // One row per output: where each built control is stored, and the names that differ between
  // outputs. timeWord lets OUT1's time hint call it PK.
  const struct {
    TGroupBox** group;
    const char* groupName;
    const char* caption;
    const char* timeWord;  // how the time edit's hint names the output
    TEdit** on;
    const char* onName;
    TEdit** off;
    const char* offName;
    TComboBox** threshold;
    TCheckBox** nc;
    TCheckBox** mono;
    TEdit** time;
  } outputs[] = {
      {&GroupBox13, "GroupBox13", "OUT1", "PK", &Edit_Out1zal, "Edit_Out1zal", &Edit_Out1wyl, "Edit_Out1wyl",
       &ComboOut1, &BoxOut1NC, &BoxOut1Mono, &Out1Czas},
      {&GroupBox10, "GroupBox10", "OUT2", "OUT2", &Edit_Out2zal, "Edit_Out2zal", &Edit_Out2wyl, "Edit_Out2wyl",
       &ComboOut2, &BoxOut2NC, &BoxOut2Mono, &Out2Czas},
      {&GroupBox12, "GroupBox12", "OUT3", "OUT3", &Edit_OUT3Zal, "Edit_OUT3Zal", &Edit_Out3Wyl, "Edit_Out3Wyl",
       &ComboOut3, &BoxOut3NC, &BoxOut3Mono, &Out3Czas},
      {&GroupBox11, "GroupBox11", "OUT4", "OUT4", &Edit_OUT4Zal, "Edit_OUT4Zal", &Edit_Out4Wyl, "Edit_Out4Wyl",
       &ComboOut4, &BoxOut4NC, &BoxOut4Mono, &Out4Czas},
  };

  auto* outer = new QVBoxLayout(g);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  outer->setSpacing(kSpacing);
  // number runs from 1 to 4 and forms the object names of the combo, the two boxes and the time
  // edit; the names of the on and off edits come from the table.
  int number = 1;
  for (const auto& o : outputs) {
    const QString caption = QString::fromLatin1(o.caption);
    auto* box = Make<TGroupBox>(g, QString::fromLatin1(o.groupName));
    box->SetCaption(caption);
    *o.group = box;

    TEdit* on = MakeEdit(box, QString::fromLatin1(o.onName), 4);
    TEdit* off = MakeEdit(box, QString::fromLatin1(o.offName), 4);
    // The four-character words get room for five 'W', a wide letter.
    FitWidth(on, 5, QLatin1Char('W'));
    FitWidth(off, 5, QLatin1Char('W'));
    TComboBox* threshold =
        MakeCombo(box, QStringLiteral("ComboOut%1").arg(number), thresholds, -1, QStringLiteral("Brak"));
    threshold->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TCheckBox* nc = MakeBox(box, QStringLiteral("BoxOut%1NC").arg(number), {}, QStringLiteral("NC - zaznaczone"));
    TCheckBox* mono =
        MakeBox(box, QStringLiteral("BoxOut%1Mono").arg(number), {}, QStringLiteral("Monostabilny - zaznaczony"));
    TEdit* time = MakeEdit(
        box, QStringLiteral("Out%1Czas").arg(number), 2, QStringLiteral("5"),
        QStringLiteral("Czas aktywności wyjścia %1 w trybie monostabilnym").arg(QString::fromLatin1(o.timeWord)));
    // Monostable time: at most two characters, default 5, with width for three.
    FitWidth(time, 3);
    *o.on = on;
    *o.off = off;
    *o.threshold = threshold;
    *o.nc = nc;
    *o.mono = mono;
    *o.time = time;

    // Six columns, each a heading over its control. Accessible names join the caption and the
    // heading, for example "OUT2 NC".
    const struct {
      QWidget* control;
      const char* label;
    } columns[] = {{on, "Zal"}, {off, "Wyl"}, {threshold, "Temp. steruje"}, {nc, "NC"}, {mono, "M/B"}, {time, "T [s]"}};
    auto* grid = MakeGrid(box);
    // The heading row and the control row sit 1 px apart.
    grid->setVerticalSpacing(1);
    int column = 0;
    for (const auto& c : columns) {
      const QString label = QString::fromUtf8(c.label);
      SetAccessibleName(c.control, caption + QLatin1Char(' ') + label);
      // Tick boxes stand centred under their short headings.
      const Qt::Alignment align = qobject_cast<QCheckBox*>(c.control) ? Qt::AlignHCenter : Qt::AlignLeft;
      // Each heading is the buddy of the control below it.
      grid->addWidget(MakeLabel(box, label, c.control), 0, column, align);
      grid->addWidget(c.control, 1, column, align);
      ++column;
    }
    // The stretch column after the last keeps the six columns packed to the left.
    grid->setColumnStretch(column, 1);
    outer->addWidget(box);
    ++number;
  }

  // BoxPotw has its own caption. EditPotw holds the reply text, which starts as "OK" and is
  // limited to 15 characters, and the edit starts disabled.
  BoxPotw = MakeBox(g, QStringLiteral("BoxPotw"), QStringLiteral("Wyślij potwierdzenie"),
                    QStringLiteral("Czy wysłać SMS z potwierdzeniem wykonania operacji na wyjściach"));
  EditPotw = MakeEdit(g, QStringLiteral("EditPotw"), 15, QStringLiteral("OK"),
                      QStringLiteral("Treść SMSa potwierdzającego wykonania operacji na wyjściach"));
  EditPotw->SetEnabled(false);
  SetAccessibleName(EditPotw, QStringLiteral("Treść potwierdzenia"));
  MinWidth(EditPotw, 15);
  auto* confirm = new QHBoxLayout;
  confirm->setSpacing(kSpacing);
  confirm->addWidget(BoxPotw);
  // The text takes whatever width the box leaves.
  confirm->addWidget(EditPotw, 1);
  outer->addLayout(confirm);
  // Spare height goes below the four outputs.
  outer->addStretch(1);
  return GroupBox2;
}

}  // namespace alvo
