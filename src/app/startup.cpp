// Start-up of the main window, the program-wide error handler and the
// orderly close.
#include "app/main_window.h"
#include "config/sync_colours.h"
#include "platform/presenter.h"

namespace alvo {

void TMain::FormCreate(QObject*) {
  Application.OnException = [this](QObject* sender, const Exception& e) { HandleException(sender, e); };

  VaComm->SetPortNum(1);
  VaComm->SetBaudrate(TBaudRate::br4800);
  VaComm->SetParity(TParity::paNone);
  VaComm->SetDatabits(TDataBits::db8);
  VaComm->SetStopbits(TStopBits::sb1);

  for (TEdit* e : {Edit_IN1N, Edit_IN2N, Edit_IN3N, Edit_IN4N, Edit_IN5N, Edit_T1ok, Edit_T2ok, Edit_T3ok, Edit_Wok,
                   Edit_ACn, Edit_DCn})
    e->SetColor(clSyncNormal);
  for (TEdit* e : {Edit_IN1A, Edit_IN2A, Edit_IN3A, Edit_IN4A, Edit_IN5A, Edit_T1a, Edit_T2a, Edit_T3a, Edit_Wa,
                   Edit_ACa, Edit_DCa})
    e->SetColor(clSyncAlarm);
  for (TEdit* e : {Edit_Out1wyl, Edit_Out2wyl, Edit_Out3Wyl, Edit_Out4Wyl}) e->SetColor(clSyncNormal);
  for (TEdit* e : {Edit_Out1zal, Edit_Out2zal, Edit_OUT3Zal, Edit_OUT4Zal}) e->SetColor(clSyncAlarm);
  for (TEdit* e : {Edit_Tel1, Edit_Tel2, Edit_Tel3, Edit_Tel4, Edit_Tel5, Edit_Tel6, Edit_Tel7, Edit_Tel8})
    e->SetColor(clSyncNumber);
  Combo_operator->SetColor(clSyncNumber);
  for (TEdit* e : {Edit_operator, Edit_pin, Edit_LimitSMS, Edit_LimitVoice}) e->SetColor(clSyncNumber);
  for (TEdit* e : {Edit_T1n, Edit_T2n, Edit_T3n, Edit_Wn}) e->SetColor(clSkyBlue);

  ApplyStartupLimitDefaults(Limits);
  ShowAllLimits();
  // Rendering the defaults marked the edits whose design text differed.
  ClearLimitMarks();

  DisableStatusView();
}

void TMain::HandleException(QObject*, const Exception& e) {
  // A port that cannot be opened arrives as a conversion error; nothing else is shown.
  if (dynamic_cast<const EConvertError*>(&e)) {
    Beep();
    ShowMessage(QStringLiteral("Port COM niedostępny"));
  }
}

void TMain::FormClose(QObject*, TCloseAction&) {
  // No log-out command is sent on close.
  SetLoggedOut();
  DisableStatusView();
  ClosePortDelayed();
}

}  // namespace alvo
