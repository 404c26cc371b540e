#pragma once
// Dialogs are created anew each time they are opened: owned by the main
// window, held in their global while shown, freed when closed (also when
// showing them fails), after which the global holds its start-up instance again.
#include <QWidget>
#include <memory>

namespace alvo {

template <class Form>
void ShowNewModal(Form*& global, QWidget* owner) {
  std::unique_ptr<Form> form(new Form(owner));
  struct Restore {
    Form*& global;
    Form* startup;
    ~Restore() { global = startup; }
  } restore{global, global};
  global = form.get();
  form->ShowModal();
}

}  // namespace alvo
