/*
 * Builds the progress window as a fixed 279 by 57 dialog whose panel holds a 0 to 100 gauge and a
 * label; the global FormProgres starts null.
 */
#include "progress_window.h"

namespace alvo {

TFormProgres* FormProgres = nullptr;

TFormProgres::TFormProgres(QWidget* owner)
    : TForm(owner), Panel_bar(new TPanel(this)), Bar(new TGauge(Panel_bar)), Label_Bar(new TLabel(Panel_bar)) {
  setObjectName(QStringLiteral("FormProgres"));
  // A dialog border with no title-bar buttons: the transfer closes it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetCaption(QString());
  SetPosition(TPosition::poMainFormCenter);
  setFixedSize(279, 57);
  Panel_bar->setObjectName(QStringLiteral("Panel_bar"));
  Panel_bar->setGeometry(0, 0, 279, 57);
  Panel_bar->setFrameStyle(QFrame::NoFrame);
  // The panel starts hidden, and the gauge and label inside it are hidden with it; nothing here
  // shows it.
  Panel_bar->SetVisible(false);
  Bar->setObjectName(QStringLiteral("Bar"));
  Bar->setGeometry(10, 23, 257, 20);
  Bar->SetRange(0, 100);
  Bar->SetForeColor(clNavy);
  Bar->SetShowText(true);
  Bar->SetProgress(0);
  Label_Bar->setObjectName(QStringLiteral("Label_Bar"));
  Label_Bar->move(8, 4);
}

}  // namespace alvo
