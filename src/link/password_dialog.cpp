#include "password_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/settings.h"
#include "link/sendable_text.h"
#include "platform/ansi.h"
#include "platform/presenter.h"

namespace alvo {

TFhaslo_nowe* Fhaslo_nowe = nullptr;

TFhaslo_nowe::TFhaslo_nowe(QWidget* owner)
    : TForm(owner),
      Panel1(new TPanel(this)),
      Label1(new TLabel(Panel1)),
      Edit_haslo_nowe(new TEdit(Panel1)),
      Button1(new TButton(Panel1)),
      Button2(new TButton(Panel1)) {
  setObjectName(QStringLiteral("Fhaslo_nowe"));
  SetCaption(QStringLiteral("Fhaslo_nowe"));
  SetPosition(TPosition::poMainFormCenter);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->SetCaption(QStringLiteral("Nowe haslo :"));
  Label1->SetFocusControl(Edit_haslo_nowe);
  Edit_haslo_nowe->setObjectName(QStringLiteral("Edit_haslo_nowe"));
  // Each opening is a new dialog: it starts from the default code, not the current password.
  Edit_haslo_nowe->SetText(DefaultAccessCode());
  Edit_haslo_nowe->SetMasked(true);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->SetCaption(QStringLiteral("Zapisz"));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->SetCaption(QStringLiteral("Anuluj"));

  auto* grid = new QGridLayout(Panel1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit_haslo_nowe, 0, 1);
  grid->addWidget(Button1, 1, 0);
  grid->addWidget(Button2, 1, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(Panel1);
  SetFixedDialogBorder();

  Button1->OnClick = [this](QObject* s) { Button1Click(s); };
  Button2->OnClick = [this](QObject* s) { Button2Click(s); };
  OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
  OnCreate = [this](QObject* s) { FormCreate(s); };
  RunCreateHandler();
}

void TFhaslo_nowe::FormCreate(QObject*) { Main->Link().StatusEnabled = 0; }

void TFhaslo_nowe::Button1Click(QObject*) {
  // What the controller is given; the field may change while the reply is awaited.
  const QString sent = Edit_haslo_nowe->Text();
  // The field has no length limit; the dialog stays open for a shorter one.
  const Bytes password = ToAnsi(sent);
  if (!FitsSentFrame(password.size())) {
    RefuseTooLongText(*Edit_haslo_nowe, password.size());
    return;
  }
  Main->SendFrame(cmdSetPassword, password);
  if (!Main->WaitReply(kReplyWait, cmdSetPassword)) return;
  // The next log-in uses the new password.
  Main->Edit_haslo->SetText(sent);
  MessageDlg(QStringLiteral("Hasło zmienione"), TMsgDlgType::mtInformation);
  Main->SetLoggedIn();
  Close();
}

void TFhaslo_nowe::Button2Click(QObject*) { Close(); }

void TFhaslo_nowe::FormClose(QObject*, TCloseAction&) { Main->EnableStatusView(); }

}  // namespace alvo
