// The main menu: configuration files ("Plik"), the controller's configuration
// ("Dane") and the about box ("Info").
#include "app/main_window.h"

namespace alvo {

namespace {

// The menu is the item's parent, so the item lives as long as the menu.
TMenuItem* AddItem(QMenu* menu, const QString& name, const QString& caption) {
  auto* item = new TMenuItem(caption, menu);
  item->setObjectName(name);
  menu->addAction(item);
  return item;
}

// The bar creates the menu and owns it; only the object name is set here.
QMenu* AddMenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  return menu;
}

}  // namespace

// Builds the bar with three menus. The file items start enabled, while the controller's read and
// write items start disabled. Odczyt1 and Pobierz1 share the caption "Odczyt" and differ only by
// object name.
void TMain::BuildMainMenu() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  Plik1 = AddMenu(MainMenu, QStringLiteral("Plik1"), QStringLiteral("Plik"));
  Odczyt1 = AddItem(Plik1, QStringLiteral("Odczyt1"), QStringLiteral("Odczyt"));
  Zapis1 = AddItem(Plik1, QStringLiteral("Zapis1"), QStringLiteral("Zapis"));
  Dane1 = AddMenu(MainMenu, QStringLiteral("Dane1"), QStringLiteral("Dane"));
  Pobierz1 = AddItem(Dane1, QStringLiteral("Pobierz1"), QStringLiteral("Odczyt"));
  Zapisz1 = AddItem(Dane1, QStringLiteral("Zapisz1"), QStringLiteral("Zapisz"));
  Pobierz1->SetEnabled(false);
  Zapisz1->SetEnabled(false);
  Info1 = AddMenu(MainMenu, QStringLiteral("Info1"), QStringLiteral("Info"));
  Oprogramie1 = AddItem(Info1, QStringLiteral("Oprogramie1"), QStringLiteral("O programie"));
}

}  // namespace alvo
