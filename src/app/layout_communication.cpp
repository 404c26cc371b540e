// The communication panel: port, password, connect and disconnect, the link
// state and the four toolbar buttons.
#include <QFrame>

#include "app/layout_kit.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "resources/glyphs.h"

namespace alvo {

using namespace layout;

namespace {

// No caption is set, so the hint also serves as the button's accessible name.
TSpeedButton* MakeSpeedButton(QWidget* parent, const QString& name, const QPixmap& glyph, const QString& hint) {
  auto* button = Make<TSpeedButton>(parent, name);
  button->SetGlyph(glyph);
  button->SetHint(hint);
  SetAccessibleName(button, hint);
  return button;
}

// A sunken separator, placed between the two controller buttons and the two file buttons.
QFrame* VerticalLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Creates the panel's controls into TMain's members and lays them out on a two-row grid, with the
// toolbar buttons spanning both rows at the right.
QWidget* TMain::BuildCommunicationPanel() {
  PanelKomunikacji = Make<TPanel>(this, QStringLiteral("PanelKomunikacji"));
  QWidget* p = PanelKomunikacji;

  QStringList ports;
  // A fixed list, COM1 to COM8, that is not read from the system.
  for (int n = 1; n <= 8; ++n) ports << QStringLiteral("COM%1").arg(n);
  Combo_Port = MakeCombo(p, QStringLiteral("Combo_Port"), ports, 0, QStringLiteral("COM1"));
  // The combo box is as wide as its longest port name.
  Combo_Port->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* portLabel = MakeLabel(p, QStringLiteral("PORT :"), Combo_Port);

  // Takes at most four characters, starts at DefaultAccessCode() and is shown masked.
  Edit_haslo =
      MakeEdit(p, QStringLiteral("Edit_haslo"), 4, DefaultAccessCode(), QStringLiteral("Hasło dostępu (4 cyfry)"));
  Edit_haslo->SetMasked(true);
  FitWidth(Edit_haslo, 6);
  auto* passwordLabel = MakeLabel(p, QStringLiteral("HASŁO"), Edit_haslo);

  Button_polacz = MakeButton(p, QStringLiteral("Button_polacz"), QStringLiteral("POŁĄCZ"),
                             QStringLiteral("Połącz do sterownika ORDA"));
  Button_rozlacz = MakeButton(p, QStringLiteral("Button_rozlacz"), QStringLiteral("ROZŁĄCZ"),
                              QStringLiteral("Rozłącz od sterownika  ORDA"));
  // Nothing is connected when the window opens, so the disconnect button starts disabled.
  Button_rozlacz->SetEnabled(false);

  // These two start with the disconnected and logged-out texts on red and are read-only.
  Edit_status = MakeEdit(p, QStringLiteral("Edit_status"), 0, QStringLiteral("ROZŁĄCZONY"));
  Edit_logon = MakeEdit(p, QStringLiteral("Edit_logon"), 0, QStringLiteral("WYLOGOWANY"));
  SetAccessibleName(Edit_status, QStringLiteral("Stan połączenia"));
  SetAccessibleName(Edit_logon, QStringLiteral("Stan logowania"));
  for (TEdit* state : {Edit_status, Edit_logon}) {
    state->SetReadOnly(true);
    state->SetColor(clRed);
    state->setAlignment(Qt::AlignCenter);
    FitWidth(state, 12, QLatin1Char('W'));
    // Only the program writes these; tabbing would stop on them for nothing.
    state->setFocusPolicy(Qt::ClickFocus);
  }

  Icon_get = MakeSpeedButton(p, QStringLiteral("Icon_get"), glyphs::ReadFromController(),
                             QStringLiteral("Odczytaj konfiguracje z ORDA"));
  Icon_put = MakeSpeedButton(p, QStringLiteral("Icon_put"), glyphs::WriteToController(),
                             QStringLiteral("Zapisz konfiguracje do ORDA"));
  SpeedButton2 = MakeSpeedButton(p, QStringLiteral("SpeedButton2"), glyphs::OpenFile(),
                                 QStringLiteral("Otwórz konfiguracje z pliku"));
  SpeedButton1 = MakeSpeedButton(p, QStringLiteral("SpeedButton1"), glyphs::SaveFile(),
                                 QStringLiteral("Zapisz konfiguracje do pliku"));
  // Reading from and writing to the controller start disabled, while the file buttons are left
  // enabled.
  Icon_get->SetEnabled(false);
  Icon_put->SetEnabled(false);

  auto* grid = MakeGrid(p);
  grid->addWidget(portLabel, 0, 0);
  grid->addWidget(Combo_Port, 0, 1);
  grid->addWidget(passwordLabel, 1, 0);
  grid->addWidget(Edit_haslo, 1, 1, Qt::AlignLeft);
  grid->addWidget(Button_polacz, 0, 2);
  grid->addWidget(Button_rozlacz, 1, 2);
  grid->addWidget(Edit_status, 0, 3);
  grid->addWidget(Edit_logon, 1, 3);
  // Column 4 stays empty: it is at least kSpacing wide and takes all spare width, so the toolbar
  // buttons stay at the right edge.
  grid->setColumnMinimumWidth(4, kSpacing);
  grid->setColumnStretch(4, 1);
  grid->addWidget(Icon_get, 0, 5, 2, 1, Qt::AlignVCenter);
  grid->addWidget(Icon_put, 0, 6, 2, 1, Qt::AlignVCenter);
  // The separator spans both rows between the controller buttons and the file buttons.
  grid->addWidget(VerticalLine(p), 0, 7, 2, 1);
  grid->addWidget(SpeedButton2, 0, 8, 2, 1, Qt::AlignVCenter);
  grid->addWidget(SpeedButton1, 0, 9, 2, 1, Qt::AlignVCenter);
  return PanelKomunikacji;
}

}  // namespace alvo
