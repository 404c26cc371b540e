#include "firmware_dialog.h"

#include "app/main_window.h"

namespace alvo {

TFboot* Fboot = nullptr;

TFboot::TFboot(QWidget* owner)
    : TForm(owner),
      Panel1(new TPanel(this)),
      Label1(new TLabel(Panel1)),
      Button1(new TButton(Panel1)),
      ButtonStart(new TButton(Panel1)),
      LabelNazwaPliku(new TLabel(Panel1)),
      BarBoot(new TGauge(Panel1)) {
  setObjectName(QStringLiteral("Fboot"));
  SetCaption(QStringLiteral("Bootloader"));
  SetPosition(TPosition::poMainFormCenter);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, 177, 113);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->SetCaption(QStringLiteral("Aktualizacja frimware"));
  Label1->move(40, 8);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->SetCaption(QStringLiteral("Plik"));
  Button1->setGeometry(16, 32, 57, 25);
  ButtonStart->setObjectName(QStringLiteral("ButtonStart"));
  ButtonStart->SetCaption(QStringLiteral("START"));
  ButtonStart->setGeometry(104, 32, 57, 25);
  ButtonStart->SetEnabled(false);
  LabelNazwaPliku->setObjectName(QStringLiteral("LabelNazwaPliku"));
  LabelNazwaPliku->move(16, 68);
  BarBoot->setObjectName(QStringLiteral("BarBoot"));
  BarBoot->setGeometry(16, 88, 145, 17);
  BarBoot->SetRange(0, 100);
  BarBoot->SetShowText(true);
  BarBoot->SetVisible(false);
  OpenDialogBoot.Filter = QStringLiteral("ALVO firmware|*.afw");
  setFixedSize(177, 113);
  SetFixedDialogBorder();

  Button1->OnClick = [this](QObject* s) { Button1Click(s); };
  ButtonStart->OnClick = [this](QObject* s) { ButtonStartClick(s); };
  OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
  OnCreate = [this](QObject* s) { FormCreate(s); };
  RunCreateHandler();
}

void TFboot::FormCreate(QObject*) {
  LabelNazwaPliku->SetCaption(QString());
  Main->Link().StatusEnabled = 0;
  // The upload counts its waits on the main window's ticks.
  Main->Timer->SetEnabled(true);
  Application.ProcessMessages();
}

void TFboot::FormClose(QObject*, TCloseAction& Action) {
  if (uploading_) {
    Action = TCloseAction::caNone;
    return;
  }
  Main->EnableStatusView();
}

}  // namespace alvo
