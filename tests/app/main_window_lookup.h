#pragma once
// Finding the main window's controls by name, as the rest of the program names them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabWidget>
#include <QWidget>

#include "app/main_window.h"
#include "support/qt_printers.h"

namespace alvo::test {

// The control of that name and kind, or nullptr (with a failure) when there is
// none or it is of another kind.
template <class T>
T* Control(const QObject& window, const QString& name) {
  QObject* found = window.findChild<QObject*>(name);
  if (!found) {
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
  }
  T* typed = dynamic_cast<T*>(found);
  if (!typed) ADD_FAILURE() << name.toStdString() << " is a " << found->metaObject()->className();
  return typed;
}

// Brings every tab page the control lies on to the front, as a user would
// before reaching for it.
inline void ShowPageOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* sheet = dynamic_cast<TTabSheet*>(w))
      if (auto* pages = dynamic_cast<TPageControl*>(sheet->parentWidget()->parentWidget()))
        pages->SetActivePage(sheet);
  QCoreApplication::processEvents();
}

// Shows the window and every tab once, so that each control has its place.
inline void LayOut(TMain& window) {
  window.Show();
  QCoreApplication::processEvents();
  for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
    for (int i = pages->count() - 1; i >= 0; --i) {
      pages->setCurrentIndex(i);
      QCoreApplication::processEvents();
    }
  }
}

}  // namespace alvo::test
