#include "firmware_dialog.h"

#include <QDir>
#include <QFontMetrics>

#include "app/main_window.h"
#include "firmware/boot_clock.h"

namespace alvo {

TFboot* Fboot = nullptr;

namespace {

// The path in at most `width` pixels: whole when it fits; else its folder
// part shortened in the middle and the file's own name whole, cut in the
// middle only when the name alone is too long.
QString FittedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const qsizetype cut = path.lastIndexOf(QDir::separator()) + 1;
  const QString folder = path.left(cut);
  const QString name = path.mid(cut);
  // The two parts measured apart may come out a pixel wider together.
  for (int room = width - metrics.horizontalAdvance(name); room > 0; --room) {
    const QString fitted = metrics.elidedText(folder, Qt::ElideMiddle, room) + name;
    if (metrics.horizontalAdvance(fitted) <= width) return fitted;
  }
  return metrics.elidedText(name, Qt::ElideMiddle, width);
}

}  // namespace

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
  BootClock = BootTimeNow;
  setFixedSize(177, 113);
  SetFixedDialogBorder();

  Button1->OnClick = [this](QObject* s) { Button1Click(s); };
  ButtonStart->OnClick = [this](QObject* s) { ButtonStartClick(s); };
  OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
  OnCreate = [this](QObject* s) { FormCreate(s); };
  RunCreateHandler();
}

void TFboot::FormCreate(QObject*) {
  ShowFileName(QString());
  Main->Link().StatusEnabled = 0;
  // The upload counts its waits on the main window's ticks.
  Main->Timer->SetEnabled(true);
  Application.ProcessMessages();
}

void TFboot::ShowFileName(const QString& path) {
  // As wide as the bar under it: the dialog keeps its size.
  const int room = Panel1->width() - 2 * LabelNazwaPliku->x();
  LabelNazwaPliku->SetCaption(FittedPath(path, LabelNazwaPliku->fontMetrics(), room));
  LabelNazwaPliku->SetHint(path);
  LabelNazwaPliku->setAccessibleName(path);
}

void TFboot::FormClose(QObject*, TCloseAction& Action) {
  if (uploading_) {
    Action = TCloseAction::caNone;
    return;
  }
  Main->EnableStatusView();
}

}  // namespace alvo
