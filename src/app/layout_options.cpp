// "Opcje ALVO": the device buttons, the firmware version, the SIM and SMS
// centre settings, the daily limits and the three option boxes.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "config/smsc_presets.h"

namespace alvo {

using namespace layout;

namespace {

// A caption-less option box with its label beside it.
QLayout* OptionRow(TCheckBox* box, TLabel* label) {
  // The label takes the spare width, so the boxes stay lined up in one column.
  auto* row = new QHBoxLayout;
  row->setSpacing(kSpacing);
  row->addWidget(box);
  row->addWidget(label, 1);
  return row;
}

}  // namespace

QWidget* TMain::BuildOptionsGroup() {
  GroupBox3 = Make<TGroupBox>(this, QStringLiteral("GroupBox3"));
  GroupBox3->SetCaption(QStringLiteral("Opcje ALVO"));
  QWidget* g = GroupBox3;

  Button_zmiana_hasla = MakeButton(g, QStringLiteral("Button_zmiana_hasla"), QStringLiteral("Zmiana hasła"));
  ButtonRestart = MakeButton(g, QStringLiteral("ButtonRestart"), QStringLiteral("Restart ALVO"));
  ButtonResetlimit = MakeButton(g, QStringLiteral("ButtonResetlimit"), QStringLiteral("Zeruj liczniki"),
                                QStringLiteral("Zeruje liczniki SMS i Voice"));
  ButtonFirmware = MakeButton(g, QStringLiteral("ButtonFirmware"), QStringLiteral("Aktualizacja"));
  // All four device buttons start disabled.
  for (TButton* b : {Button_zmiana_hasla, ButtonRestart, ButtonResetlimit, ButtonFirmware}) b->SetEnabled(false);

  TextWersja = Make<TLabel>(g, QStringLiteral("TextWersja"));
  TextWersja->SetCaption(QStringLiteral("ALVO v ..."));
  TextWersja->SetFontColor(clGray);
  TextWersja->SetUnderline(true);
  TextWersja->SetHint(QStringLiteral("Wersja frimware w sterowniku ORDA"));
  auto* versionLabel = MakeLabel(g, QStringLiteral("Firmware versja:"), TextWersja);

  QStringList operators;
  // The combo lists the preset items in order and starts on the first one; front() needs at least
  // one preset.
  for (const TSmscPreset& preset : SmscPresets) operators << QString::fromLatin1(preset.item);
  Combo_operator = MakeCombo(g, QStringLiteral("Combo_operator"), operators, 0, operators.front());
  auto* operatorLabel = MakeLabel(g, QStringLiteral("Operator GSM"), Combo_operator);

  // The centre number starts at preset 0's number, which matches the combo's first item. It takes
  // 13 characters and gets width for 14.
  Edit_operator = MakeEdit(g, QStringLiteral("Edit_operator"), 13, QString::fromLatin1(SmscPresets[0].number));
  FitWidth(Edit_operator, 14);
  auto* centreLabel = MakeLabel(g, QStringLiteral("Centrum SMS"), Edit_operator);

  // The PIN takes four characters, is masked, starts at DefaultAccessCode() and gets width for
  // six.
  Edit_pin = MakeEdit(g, QStringLiteral("Edit_pin"), 4, DefaultAccessCode(), QStringLiteral("PIN karty SIM (4 cyfry)"));
  Edit_pin->SetMasked(true);
  FitWidth(Edit_pin, 6);
  auto* pinLabel = MakeLabel(g, QStringLiteral("PIN"), Edit_pin);

  LabelSMS = Make<TLabel>(g, QStringLiteral("LabelSMS"));
  LabelSMS->SetCaption(QStringLiteral("0 z"));
  LabelSMS->SetHint(QStringLiteral("Ilość wykorzystanych SMS z limitu dobowego"));
  // Each daily limit takes at most two characters, starts at 0 and gets width for three.
  Edit_LimitSMS =
      MakeEdit(g, QStringLiteral("Edit_LimitSMS"), 2, QStringLiteral("0"), QStringLiteral("Dobowy limit SMS"));
  FitWidth(Edit_LimitSMS, 3);
  auto* smsLabel = MakeLabel(g, QStringLiteral("Limit SMS:"), Edit_LimitSMS);

  LabelVoice = Make<TLabel>(g, QStringLiteral("LabelVoice"));
  LabelVoice->SetCaption(QStringLiteral("0 z"));
  LabelVoice->SetHint(QStringLiteral("Ilość wykorzystanych połączeń głosowych z limitu dobowego"));
  Edit_LimitVoice = MakeEdit(g, QStringLiteral("Edit_LimitVoice"), 2, QStringLiteral("0"),
                             QStringLiteral("Dobowy limit połączeń głosowych"));
  FitWidth(Edit_LimitVoice, 3);
  auto* voiceLabel = MakeLabel(g, QStringLiteral("Limit Voice:"), Edit_LimitVoice);
  // The used counts are filled in later ("12 z"); keep their room so the edits do not move.
  for (TLabel* used : {LabelSMS, LabelVoice}) {
    // The width of "000 z" in the label's font; right alignment puts the count next to its edit.
    used->setMinimumWidth(used->fontMetrics().horizontalAdvance(QStringLiteral("000 z")));
    used->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  BoxWyslijStan = MakeBox(g, QStringLiteral("BoxWyslijStan"));
  BoxCA = MakeBox(g, QStringLiteral("BoxCA"));
  BoxOut1sygn = MakeBox(g, QStringLiteral("BoxOut1sygn"));
  // The Out1 signaller option is built disabled.
  BoxOut1sygn->SetEnabled(false);
  // Each option box has no caption of its own. Its text becomes both its accessible name and a
  // buddy label beside it.
  const struct {
    TCheckBox* box;
    QString label;
  } options[] = {{BoxWyslijStan, QStringLiteral("Wyślij stan po starcie")},
                 {BoxCA, QStringLiteral("tryb mini CA")},
                 {BoxOut1sygn, QStringLiteral("Out1 - sygnalizator")}};

  auto* outer = new QVBoxLayout(g);
  outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  outer->setSpacing(kSpacing);

  // Row 0 holds three buttons. Row 1 holds the firmware button and the version, which spans
  // columns 1 and 2.
  auto* buttons = new QGridLayout;
  buttons->setSpacing(kSpacing);
  buttons->addWidget(Button_zmiana_hasla, 0, 0);
  buttons->addWidget(ButtonRestart, 0, 1);
  buttons->addWidget(ButtonResetlimit, 0, 2);
  buttons->addWidget(ButtonFirmware, 1, 0);
  auto* version = new QHBoxLayout;
  version->setSpacing(kSpacing);
  version->addWidget(versionLabel);
  version->addWidget(TextWersja, 1);
  buttons->addLayout(version, 1, 1, 1, 2);
  outer->addLayout(buttons);

  // Column 0 holds labels and column 1 holds inputs. Column 2 is a gap of 2 * kSpacing (6 px with
  // kSpacing 3), and column 3 holds the option boxes.
  auto* form = new QGridLayout;
  form->setHorizontalSpacing(kSpacing);
  form->setVerticalSpacing(kSpacing);
  form->addWidget(operatorLabel, 0, 0);
  form->addWidget(Combo_operator, 0, 1);
  form->addWidget(centreLabel, 1, 0);
  form->addWidget(Edit_operator, 1, 1, Qt::AlignLeft);
  form->addWidget(pinLabel, 2, 0);
  form->addWidget(Edit_pin, 2, 1, Qt::AlignLeft);
  // The limit rows follow the PIN at rows 3 and 4. Each cell puts the used count before the edit
  // and pushes both to the left.
  const struct {
    TLabel* label;
    TLabel* used;
    TEdit* limit;
  } limits[] = {{smsLabel, LabelSMS, Edit_LimitSMS}, {voiceLabel, LabelVoice, Edit_LimitVoice}};
  int row = 3;
  for (const auto& l : limits) {
    auto* cell = new QHBoxLayout;
    cell->setSpacing(kSpacing);
    cell->addWidget(l.used);
    cell->addWidget(l.limit);
    cell->addStretch(1);
    form->addWidget(l.label, row, 0);
    form->addLayout(cell, row, 1);
    ++row;
  }
  form->setColumnMinimumWidth(2, 2 * kSpacing);
  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(kSpacing);
  for (const auto& o : options) {
    SetAccessibleName(o.box, o.label);
    boxes->addLayout(OptionRow(o.box, MakeLabel(g, o.label, o.box)));
  }
  // The option boxes span rows 2 to 4 beside the PIN and the limits, aligned to the bottom; column
  // 3 takes the spare width.
  form->addLayout(boxes, 2, 3, 3, 1, Qt::AlignBottom);
  form->setColumnStretch(3, 1);
  outer->addLayout(form);
  // Spare height goes below the form, so the group's content stays at the top.
  outer->addStretch(1);
  return GroupBox3;
}

}  // namespace alvo
