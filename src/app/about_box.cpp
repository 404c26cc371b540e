#include "app/about_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/jpeg_picture.h"
#include "app/main_window.h"
#include "app/new_modal.h"
#include "app/settings.h"
#include "platform/presenter.h"

namespace alvo {

TFInfo* FInfo = nullptr;

namespace {
constexpr int kPictureWidth = 128;
constexpr int kPictureHeight = 88;
}  // namespace

TFInfo::TFInfo(QWidget* owner) : TForm(owner) {
  SetCaption(QStringLiteral("O programie"));
  SetPosition(TPosition::poMainFormCenter);
  QFont windowFont = font();
  windowFont.setPointSize(8);
  setFont(windowFont);

  Panel1 = new TPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(kPictureWidth, kPictureHeight);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(AboutPicture());
  // The frame keeps its own margin around the layout.
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
  panelLayout->addStretch();

  Label2 = new TLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->SetCaption(QStringLiteral("Konfigurator ALVO v1.0"));

  Label1 = new TLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->SetCaption(AboutLinkAddress());
  Label1->SetFontColor(clBlue);
  Label1->SetUnderline(true);
  Label1->SetFontPointSize(10);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setAccessibleName(QStringLiteral("Strona producenta"));
  Label1->setAccessibleDescription(AboutLinkAddress());
  Label1->OnClick = [this](QObject* sender) { Label1Click(sender); };

  Button1 = new TButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->SetCaption(QStringLiteral("OK"));
  Button1->OnClick = [this](QObject* sender) { Button1Click(sender); };

  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  right->addWidget(Label2);
  right->addWidget(Label1);
  right->addStretch();
  right->addWidget(Button1, 0, Qt::AlignHCenter);

  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(8, 8, 12, 8);
  root->setSpacing(12);
  root->addWidget(Panel1, 0, Qt::AlignTop);
  root->addLayout(right);
  SetFixedDialogBorder();

  // The only control that takes the focus, so it is first in the tab order.
  Button1->setFocus();
}

void TFInfo::Button1Click(QObject*) { Close(); }

// Whatever the shell makes of the address, the box stays as it is.
void TFInfo::Label1Click(QObject*) { CurrentPresenter().ShellOpen(AboutLinkAddress()); }

// Each opening shows a new about box; the status poll goes on behind it, so
// a box asked for while a wait for the controller runs opens once it has ended.
void TMain::Oprogramie1Click(QObject* Sender) {
  Link().WhenNoWaitRuns(Sender, [this] { ShowNewModal(FInfo, this); });
}

}  // namespace alvo
