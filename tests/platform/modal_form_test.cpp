// A modal form asked to close during one of its own handlers (which pumps
// messages, as a wait for the controller does) closes when that handler has
// returned to the form's loop, and its close handler may still refuse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/application.h"
#include "platform/form.h"

namespace alvo {
namespace {

TEST(ModalForm, ACloseAskedForInAHandlerWaitsForTheHandlerToReturn) {
  const struct {
    const char* how;
    std::function<void(TForm&)> close;
    bool refusedOnce;
  } cases[] = {
      {"Close()", [](TForm& form) { form.Close(); }, false},
      {"close button", [](TForm& form) { form.windowHandle()->close(); }, false},
      {"Close(), refused once", [](TForm& form) { form.Close(); }, true},
      {"close button, refused once", [](TForm& form) { form.windowHandle()->close(); }, true},
  };
  QWidget owner;
  owner.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TForm form(&owner);
    int closes = 0;
    form.OnClose = [&](QObject*, TCloseAction& action) {
      if (++closes == 1 && c.refusedOnce) action = TCloseAction::caNone;
    };
    bool upInTheHandler = false;
    int closesInTheHandler = -1;
    bool upAfterTheRefusal = false;
    bool stuck = false;
    QTimer::singleShot(0, &form, [&] {
      c.close(form);
      for (int i = 0; i < 20; ++i) Application.ProcessMessages();
      upInTheHandler = form.isVisible() && QApplication::activeModalWidget() == &form;
      closesInTheHandler = closes;
      c.close(form);  // asked again: still one close
      if (c.refusedOnce) {
        QTimer::singleShot(0, &form, [&] {
          upAfterTheRefusal = form.isVisible() && form.Modal();
          c.close(form);
        });
      }
    });
    QTimer::singleShot(5000, &form, [&] {
      stuck = true;
      form.OnClose = nullptr;
      form.Close();
    });
    form.ShowModal();
    EXPECT_FALSE(stuck) << "the form did not close";
    EXPECT_TRUE(upInTheHandler);
    EXPECT_EQ(closesInTheHandler, 0);
    EXPECT_EQ(closes, c.refusedOnce ? 2 : 1);
    EXPECT_EQ(upAfterTheRefusal, c.refusedOnce) << "the loop goes on";
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Modal());
  }
}

}  // namespace
}  // namespace alvo
