/*
 * Builds the main window and ties it to the rest of the program. The constructor runs in a fixed
 * order: the global pointers first, then the menu, the non-visual components, the layout, a
 * by-name lookup of the limit edits, the helpers that need finished controls, the handler bindings
 * and finally the create handler. Later steps depend on earlier ones: the name lookups only find
 * controls that the group builders have already made. The destructor stops the timer and releases
 * the two globals only while they still point at this window.
 */
#include "app/main_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/layout_kit.h"
#include "config/block_controls.h"
#include "config/config_transfer.h"

namespace alvo {

// Set by the constructor and reset by the destructor; null while no main window exists.
TMain* Main = nullptr;

TMain::TMain() : OpenDialog(std::make_unique<TOpenDialog>()), SaveDialog(std::make_unique<TSaveDialog>()) {
  // Set before any control exists, so that the creation handler and everything
  // it sets off can already reach the window through the global.
  Main = this;
  Application.MainForm = this;
  setObjectName(QStringLiteral("Main"));
  SetCaption(QStringLiteral("ALVO Konfig v 1.3"));
  SetPosition(TPosition::poScreenCenter);
  BuildMainMenu();
  BuildComponents();
  ArrangeWindow();
  // The index is the entry's position in LimitTable, found by pointer difference, so the third
  // entry fills limitEdits_[2]. The entry stays null if no child has that name or the child is not
  // a TEdit.
  for (const TLimitInfo& info : LimitTable)
    limitEdits_[static_cast<std::size_t>(&info - LimitTable.data())] =
        dynamic_cast<TEdit*>(findChild<QWidget*>(QString::fromLatin1(info.editName)));
  // Both helpers are created after ArrangeWindow, once every control they may look up exists.
  blockControls_ = std::make_unique<BlockControls>(*this);
  transfer_ = std::make_unique<TConfigTransfer>(*this);
  BindHandlers();
  // OnCreate has been assigned by BindHandlers just above, so it is already in place at this
  // point.
  RunCreateHandler();
}

TMain::~TMain() {
  // The timer is stopped before the globals are released and the members are destroyed.
  Timer->SetEnabled(false);
  // A global that already points at another form is left unchanged.
  if (Application.MainForm == this) Application.MainForm = nullptr;
  if (Main == this) Main = nullptr;
}

void TMain::BuildComponents() {
  Timer = new TTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->SetInterval(100);
  Timer->SetEnabled(true);

  // The text before the bar is the description and the part after it is the pattern; both dialogs
  // share it.
  const QString filter = QStringLiteral("Plik konfiguracji ALVO|*.akf");
  OpenDialog->Filter = filter;
  SaveDialog->Filter = filter;

  VaComm = new TVaComm(this);
  VaComm->setObjectName(QStringLiteral("VaComm"));
  // FormCreate sets the port number and the full line format again later.
  VaComm->SetBaudrate(TBaudRate::br4800);
  // The link holds the serial component, so it must come after VaComm. Replies and log-outs come
  // back to the window through the two callbacks.
  link_ = std::make_unique<DeviceLink>(*VaComm);
  link_->HandleReply = [this](std::uint8_t command, const Bytes& payload) { HandleReply(command, payload); };
  link_->SetLoggedOut = [this] { SetLoggedOut(); };
}

void TMain::ArrangeWindow() {
  using namespace layout;
  // Built in reading order, which is also the tab order.
  QWidget* communication = BuildCommunicationPanel();
  QWidget* options = BuildOptionsGroup();
  QWidget* phones = BuildPhonesGroup();
  QWidget* matrix = BuildMatrixGroup();
  QWidget* outputs = BuildOutputsGroup();
  QWidget* inputs = BuildInputsGroup();
  QWidget* sensors = BuildSensorsGroup();
  QWidget* status = BuildStatusGroup();

  // Giving the layout this window installs it on the window. The menu bar sits above all three
  // rows.
  auto* root = new QGridLayout(this);
  root->setMenuBar(MainMenu);
  root->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  root->setSpacing(kSpacing);

  auto* left = new QVBoxLayout;
  left->setSpacing(kSpacing);
  left->addWidget(communication);
  auto* settings = new QHBoxLayout;
  settings->setSpacing(kSpacing);
  // The options group takes the spare width (stretch 1), while the phones group keeps its size
  // hint.
  settings->addWidget(options, 1);
  settings->addWidget(phones);
  left->addLayout(settings, 1);

  root->addLayout(left, 0, 0);
  root->addWidget(matrix, 0, 1);
  root->addWidget(outputs, 0, 2);
  root->addWidget(inputs, 1, 0);
  // Row 0 holds the left column, the matrix and the outputs. The sensors span columns 1 and 2 of
  // row 1, and the status spans all three columns of row 2.
  root->addWidget(sensors, 1, 1, 1, 2);
  root->addWidget(status, 2, 0, 1, 3);
}

void TMain::BindHandlers() {
  OnCreate = [this](QObject* s) { FormCreate(s); };
  OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
  Button_polacz->OnClick = [this](QObject* s) { Button_polaczClick(s); };
  Button_rozlacz->OnClick = [this](QObject* s) { Button_rozlaczClick(s); };
  Icon_get->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  Icon_put->OnClick = [this](QObject* s) { Icon_putClick(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  Button_zmiana_hasla->OnClick = [this](QObject* s) { Button_zmiana_haslaClick(s); };
  ButtonRestart->OnClick = [this](QObject* s) { ButtonRestartClick(s); };
  ButtonResetlimit->OnClick = [this](QObject* s) { ButtonResetlimitClick(s); };
  ButtonFirmware->OnClick = [this](QObject* s) { ButtonFirmwareClick(s); };
  Combo_operator->OnCloseUp = [this](QObject* s) { Combo_operatorCloseUp(s); };
  Odczyt1->OnClick = [this](QObject* s) { Odczyt1Click(s); };
  Zapis1->OnClick = [this](QObject* s) { Zapis1Click(s); };
  Pobierz1->OnClick = [this](QObject* s) { Pobierz1Click(s); };
  Zapisz1->OnClick = [this](QObject* s) { Zapisz1Click(s); };
  Oprogramie1->OnClick = [this](QObject* s) { Oprogramie1Click(s); };
  Timer->OnTimer = [this](QObject* s) { TimerTimer(s); };
  VaComm->OnRxChar = [this](QObject* s, int count) { VaCommRxChar(s, count); };
  VaComm->OnLineLost = [this](QObject* s) { VaCommLineLost(s); };
  // Thirteen buttons, numbered 1 to 11, 13 and 14. Each lambda captures its number by value, so
  // both clicks pass that button's own number.
  const struct {
    TSpinButton* spin;
    int number;
  } spins[] = {{SpinButton1, 1},   {SpinButton2, 2},   {SpinButton3, 3},  {SpinButton4, 4}, {SpinButton5, 5},
               {SpinButton6, 6},   {SpinButton7, 7},   {SpinButton8, 8},  {SpinButton9, 9}, {SpinButton10, 10},
               {SpinButton11, 11}, {SpinButton13, 13}, {SpinButton14, 14}};
  for (const auto& s : spins) {
    const int number = s.number;
    s.spin->OnUpClick = [this, number](QObject*) { SpinButtonUpClick(number); };
    s.spin->OnDownClick = [this, number](QObject*) { SpinButtonDownClick(number); };
  }
  BoxPotw->OnClick = [this](QObject* s) { BoxPotwClick(s); };
  BoxAutoTest->OnClick = [this](QObject* s) { BoxAutoTestClick(s); };
  BoxCA->OnClick = [this](QObject* s) { BoxCAClick(s); };
  // Editing rules: key filters, exit defaults, modified marks.
  BindEditingRules();
}

}  // namespace alvo
