// What an edit holds of a character Windows-1250 lacks, however it comes in,
// and what the controller holds once it is written.
#include <QDropEvent>
#include <QMimeData>

#include "app/main_window_lookup.h"
#include "config/config_blocks.h"
#include "editing_fixture.h"
#include "link/password_dialog.h"
#include "sim/block_store.h"

namespace alvo {
namespace {

using test::Control;

class CodePage : public test::EditingTest {
 protected:
  // Reads block k from the simulated controller's store, as written by a save.
  Bytes Stored(int k) { return sim.WithController([k](sim::TSimController& c) { return c.Store().Block(k); }); }
  static void Paste(TEdit* edit, const QString& text) {
    SetClipboard(text);
    edit->paste();
  }
  // Dragged in from elsewhere: Qt delivers the drop to the widget that took the drag's entry.
  static void Drop(TEdit* edit, const QString& text) {
    // The drop point lies inside the edit, near its right edge. If the enter event is not
    // accepted, Qt would not deliver the drop.
    QMimeData data;
    data.setText(text);
    const QPoint at(edit->width() - 2, edit->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
  }
  // Finds the configuration block whose controls include the edit. When none does, it records a
  // failure and still returns block 1, so the caller gets a valid reference.
  static const TConfigBlock& RowOf(const char* edit) {
    for (const TConfigBlock& row : ConfigBlocks)
      if (FindBlockControl(row, edit)) return row;
    ADD_FAILURE() << edit << " is in no row";
    return ConfigBlock(1);
  }
};

enum class How { kTyped, kCommitted, kPasted, kDropped };

TEST_F(CodePage, ACharacterItLacksShowsAtOnceAsTheQuestionMarkTheControllerThenHolds) {
  // Each character outside Windows-1250 becomes "?", while €, ó and the other code page characters
  // are kept. In the Edit_ACa case the "?" fills the field, so the x typed after it is cut.
  const struct {
    How how;
    const char* edit;
    const char* before;  // the cursor at its end
    const char* input;
    const char* shown;
  } cases[] = {
      {How::kTyped, "Edit_IN1A", "", "añb", "a?b"},
      {How::kTyped, "Edit_IN2A", "", "Señ€中or", "Se?€?or"},
      {How::kTyped, "Edit_IN3A", "", "José ñ Ж 🔥", "José ? ? ?"},
      {How::kCommitted, "Edit_IN1N", "", "añb", "a?b"},
      {How::kCommitted, "Edit_IN2N", "", "Señ€中or", "Se?€?or"},
      {How::kCommitted, "Edit_IN3N", "", "José ñ Ж 🔥", "José ? ? ?"},
      {How::kPasted, "Edit_IN4A", "", "añb", "a?b"},
      {How::kPasted, "Edit_IN5A", "", "Señ€中or", "Se?€?or"},
      {How::kPasted, "Edit_IN4N", "", "José ñ Ж 🔥", "José ? ? ?"},
      {How::kDropped, "Edit_IN5N", "", "José ñ Ж 🔥", "José ? ? ?"},
      // A pair that becomes one "?" is one character of the maximum length.
      {How::kTyped, "Edit_Out1zal", "abc", "🔥", "abc?"},
      {How::kCommitted, "Edit_ACa", "Brak zasilania", "🔥x", "Brak zasilania?"},
      {How::kPasted, "Edit_DCa", "Brak zasilania", "🔥", "Brak zasilania?"},
      // A masked field, past its key filter.
      {How::kPasted, "Edit_pin", "12", "🔥4", "12?4"},
  };
  LogIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- " + c.input);
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    ASSERT_TRUE(edit);
    Focus(edit);
    edit->SetText(QString::fromUtf8(c.before));
    edit->end(false);
    // Wraps the edit's own change handler, so that marking still runs while changes are counted.
    const TNotifyEvent marks = edit->OnChange;
    int changes = 0;
    edit->OnChange = [&](QObject* sender) {
      ++changes;
      marks(sender);
    };
    const QString input = QString::fromUtf8(c.input);
    switch (c.how) {
      case How::kTyped: Type(edit, input); break;
      case How::kCommitted: Commit(edit, input); break;
      case How::kPasted: Paste(edit, input); break;
      case How::kDropped: Drop(edit, input); break;
    }
    // Restored before the next case, because the wrapper refers to locals of this iteration.
    edit->OnChange = marks;
    const QString shown = QString::fromUtf8(c.shown);
    EXPECT_EQ(edit->Text(), shown);
    // A change for each key that typed a character, one for any other input.
    EXPECT_EQ(changes, c.how == How::kTyped ? shown.size() - qstrlen(c.before) : 1);
    // Every way of input leaves the edit red, the mark of an unsaved change.
    EXPECT_EQ(edit->Color(), clRed);
  }
  // The save must raise no message.
  main().Zapisz1->trigger();
  EXPECT_TRUE(presenter.log().empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    const TConfigBlock& row = RowOf(c.edit);
    auto* edit = Control<TEdit>(main(), QString::fromLatin1(c.edit));
    EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown));
    // Once written, each edit takes its row's sync colour instead of the red mark.
    EXPECT_EQ(edit->Color(), FindBlockControl(row, c.edit)->syncColour);
    // The stored block holds the shown text in Windows-1250 bytes, with "?" where the character
    // was replaced.
    EXPECT_EQ(TextOfReply(Stored(row.Position())), sim::ToWindows1250(c.shown));
  }
}

TEST_F(CodePage, TheNewPasswordHoldsWhatTheControllerIsSent) {
  LogIn();
  QString shown;
  WhenModalOpens([&](QWidget*) {
    TEdit* edit = Fhaslo_nowe->Edit_haslo_nowe;
    Focus(edit);
    edit->selectAll();
    Type(edit, QStringLiteral("1ñ🔥"));
    shown = edit->Text();
    QTest::mouseClick(Fhaslo_nowe->Button1, Qt::LeftButton);
  });
  Click(main().Button_zmiana_hasla);
  EXPECT_EQ(shown, QStringLiteral("1??"));
  const auto changes = FramesOf(cmdSetPassword);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].payload, "1??");
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1??")) << "the next log-in sends the same";
}

}  // namespace
}  // namespace alvo
