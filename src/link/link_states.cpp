// The three link states (port closed, port open, logged in), what each
// shows and enables, and the buttons that move between them.
#include <QScopeGuard>

#include "app/main_window.h"
#include "app/new_modal.h"
#include "config/progress_window.h"
#include "firmware/firmware_dialog.h"
#include "link/password_dialog.h"
#include "link/sendable_text.h"
#include "platform/ansi.h"
#include "platform/presenter.h"

namespace alvo {

void TMain::TimerTimer(QObject*) { link_->TimerTimer(); }
void TMain::VaCommRxChar(QObject*, int) { link_->VaCommRxChar(); }

void TMain::Button_polaczClick(QObject*) {
  if (!VaComm->PortIsOpen()) {
    VaComm->SetPortNum(Combo_Port->ItemIndex() + 1);
    VaComm->OpenPort();
    Link().PortOpened();
  }
  if (VaComm->PortIsOpen()) {
    Timer->SetEnabled(true);
    Edit_status->SetColor(clLime);
    Edit_status->SetText(QStringLiteral("POŁĄCZONY"));
    Combo_Port->SetEnabled(false);
    Button_rozlacz->SetEnabled(true);
    ButtonFirmware->SetEnabled(true);
    VaComm->SetDtrLine(true);
    VaComm->SetRtsLine(true);
  }
  // Only a hand-made file gives the field a text this long.
  const Bytes password = ToAnsi(Edit_haslo->Text());
  if (!FitsSentFrame(password.size())) {
    RefuseTooLongText(*Edit_haslo, password.size());
    return;
  }
  SendFrame(cmdLogin, password);
  if (!WaitReply(kReplyWait, cmdLogin)) return;
  if (!Link().ReplyData.empty() && Link().ReplyData[0] == 'T') {
    SetLoggedIn();
  } else {
    Beep();
    MessageDlg(QStringLiteral("Błędne hasło"), TMsgDlgType::mtError);
    Application.ProcessMessages();
  }
}

void TMain::Button_rozlaczClick(QObject*) {
  // "POŁĄCZ" waits until the port is closed: a log-in made in the meantime
  // would be left with its port closed under it.
  portClosing_ = true;
  const auto closed = qScopeGuard([this] {
    portClosing_ = false;
    Button_polacz->SetEnabled(true);
  });
  ShowPortClosed();
  SetLoggedOut();
  SendFrame(cmdLogout, Bytes(kLogoutPayload));
  if (WaitReply(kReplyWait, cmdLogout)) {
    Beep();
    MessageDlg(QStringLiteral("Wylogowano ze sterownika ALVO"), TMsgDlgType::mtInformation);
  }
  DisableStatusView();
  ClosePortDelayed();
}

void TMain::VaCommLineLost(QObject*) {
  ShowPortClosed();
  SetLoggedOut();
  // A wait that was running ends by itself once it sees the port closed; this
  // box is the only report of the loss.
  Beep();
  ShowMessage(QStringLiteral("Port COM niedostępny"));
}

void TMain::ShowPortClosed() {
  Edit_status->SetColor(clRed);
  Edit_status->SetText(QStringLiteral("ROZŁĄCZONY"));
  Combo_Port->SetEnabled(true);
  Button_rozlacz->SetEnabled(false);
  ButtonFirmware->SetEnabled(false);
}

void TMain::SetLoggedIn() {
  Link().PollTicks = 0;
  Link().LoggedIn = 1;
  Edit_logon->SetText(QStringLiteral("ZALOGOWANY"));
  Edit_logon->SetColor(clLime);
  Edit_haslo->SetEnabled(false);
  Button_zmiana_hasla->SetEnabled(true);
  ButtonRestart->SetEnabled(true);
  ButtonResetlimit->SetEnabled(true);
  Pobierz1->SetEnabled(true);
  Zapisz1->SetEnabled(true);
  EnableStatusView();
  Button_polacz->SetEnabled(false);
}

void TMain::SetLoggedOut() {
  Link().StatusEnabled = 0;
  Edit_logon->SetText(QStringLiteral("WYLOGOWANY"));
  Edit_logon->SetColor(clRed);
  Link().LoggedIn = 0;
  Edit_haslo->SetEnabled(true);
  Button_zmiana_hasla->SetEnabled(false);
  ButtonRestart->SetEnabled(false);
  Button_polacz->SetEnabled(!portClosing_);
  ButtonResetlimit->SetEnabled(false);
  Icon_get->SetEnabled(false);
  Icon_put->SetEnabled(false);
  Pobierz1->SetEnabled(false);
  Zapisz1->SetEnabled(false);
  if (FormProgres) FormProgres->Panel_bar->SetVisible(false);
  DisableStatusView();
  TextWersja->SetCaption(QStringLiteral("ALVO v ..."));
  TextWersja->SetFontColor(clGray);
  BarRSSI->SetProgress(0);
}

void TMain::EnableStatusView() {
  Link().StatusEnabled = 1;
  StatusBar->SetVisible(true);
  StatusBar->SetPanelText(QString());
  LabelSMS->SetCaption(QString());
  LabelVoice->SetCaption(QString());
}

void TMain::DisableStatusView() {
  Link().StatusEnabled = 0;
  StatusBar->SetVisible(false);
  for (TPanel* lamp : {PanelIN1, PanelIN2, PanelIN3, PanelIN4, PanelIN5, PanelPK, PanelOut2, PanelOut3, PanelOut4, PanelFab})
    lamp->SetColor(clBtnFace);
  LabelSMS->SetCaption(QString());
  LabelVoice->SetCaption(QString());
  for (TEdit* reading : {Temp1, Temp2, Temp3, Wilg, Udc, Uac}) reading->SetColor(clGray);
}

void TMain::ClosePortDelayed() {
  // Replies and ticks of this second are still handled.
  for (int i = 0; i < 10; ++i) {
    Application.Sleep(100);
    Link().ProcessMessages();
  }
  if (VaComm->PortIsOpen()) VaComm->ClosePort();
}

void TMain::ButtonFirmwareClick(QObject* Sender) {
  // The upload restarts the controller: an exchange it ran inside (a log-in,
  // a poll, a transfer) would go on against a controller that has forgotten
  // it. Asked for during one, the dialog opens once it has ended, on the
  // state the window then shows, and not at all once the port is closing.
  Link().WhenNoWaitRuns(Sender, [this] {
    if (!ButtonFirmware->Enabled() || !VaComm->PortIsOpen()) return;
    DisableStatusView();
    ShowNewModal(Fboot, this);
  });
}

void TMain::Button_zmiana_haslaClick(QObject*) {
  DisableStatusView();
  ShowNewModal(Fhaslo_nowe, this);
}

void TMain::ButtonRestartClick(QObject*) { SendFrame(cmdRestart, Bytes(kRestartPayload)); }

}  // namespace alvo
