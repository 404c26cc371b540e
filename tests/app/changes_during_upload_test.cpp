// Changes made while an upload waits for the acknowledgement of the very block
// they change: the controller holds the bytes sent before the change, so the
// changed control keeps its mark, the upload goes on, and the next upload
// writes the change.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/main_window_lookup.h"
#include "app/transfer_fixture.h"
#include "files/config_file.h"
#include "support/check_box_click.h"
#include "support/held_replies.h"

namespace alvo {
namespace {

class ChangeDuringWrite : public test::ConfigTransferTest {
 protected:
  // Runs `change` from the event loop once the controller has received the
  // write of row k and before it answers: after the row's payload was built,
  // before its acknowledgement.
  void DuringWriteOf(int k, std::function<void()> change) {
    changed = false;
    held.WhenHeld(WriteBlockCommand(k), &main(), [this, k, change] {
      // The user's click brings the main window back from the progress window.
      QApplication::setActiveWindow(&main());
      change();
      changed = true;
      held.Release(WriteBlockCommand(k));
    });
  }
  // Uploads from the toolbar; the change asked for must have been made in it.
  void UploadWithChange() {
    presenter.clear();
    Click(main().Icon_put);
    EXPECT_TRUE(changed) << "the write was never held";
  }
  TColor ColourOf(int k, const char* control) {
    const TBlockControl* c = FindBlockControl(ConfigBlock(k), control);
    EXPECT_TRUE(c) << control;
    TColor colour = clWindow;
    if (c) main().ConfigControls().Visit(*c, [&colour](auto* w) { colour = w->Color(); });
    return colour;
  }
  // Every row but `except` as the controller holds it.
  void ExpectOtherRowsShown(std::initializer_list<int> except) {
    for (int k = 1; k <= kConfigBlockCount; ++k)
      if (std::find(except.begin(), except.end(), k) == except.end()) ExpectWindowShows(k, k);
  }

  // Into the field at its end, as a click and the End key put the cursor.
  void TypeAtEnd(TEdit* edit, const char* keys) {
    test::ShowPageOf(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QString::fromLatin1(keys));
  }
  void Erase(TEdit* edit) {
    test::ShowPageOf(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  void ClickBox(TCheckBox* box) {
    test::ShowPageOf(box);
    test::ClickCheckBox(box);
  }
  // The next entry of the list, chosen with the arrow key.
  void PickNext(TComboBox* list) {
    test::ShowPageOf(list);
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_Down);
  }
  void StepUp(TSpinButton* spin) {
    test::ShowPageOf(spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() / 4));
  }

  test::HeldReplies held{sim};
  bool changed = false;
};

TEST_F(ChangeDuringWrite, AChangeToTheBlockBeingWrittenStaysRedAndTheNextUploadWritesIt) {
  TMain& m = main();
  const struct {
    const char* what;
    int row;
    const char* control;
    std::function<void()> change;
  } cases[] = {
      {"a telephone number typed on", 3, "Edit_Tel1", [&] { TypeAtEnd(m.Edit_Tel1, "7"); }},
      {"an option box clicked", kOptionsBlock, "BoxOut2NC", [&] { ClickBox(m.BoxOut2NC); }},
      {"an output time typed on", kOptionsBlock, "Out1Czas", [&] { TypeAtEnd(m.Out1Czas, "7"); }},
      {"a threshold picked", kOptionsBlock, "ComboOut2", [&] { PickNext(m.ComboOut2); }},
      {"a matrix box clicked", kMatrixBlock, "BoxIN2T3", [&] { ClickBox(test::Control<TCheckBox>(m, QStringLiteral("BoxIN2T3"))); }},
      {"a limit stepped", kLimitsBlock, "Edit_WMin", [&] { StepUp(m.SpinButton13); }},
  };
  m.Edit_Tel1->SetText(QStringLiteral("600100200"));
  Click(m.Icon_put);
  ExpectWindowShows(1, kConfigBlockCount);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes sent = Shown(c.row);
    DuringWriteOf(c.row, c.change);
    UploadWithChange();
    EXPECT_EQ(Holds(c.row), sent);
    EXPECT_NE(Shown(c.row), sent) << "the change shows in the window";
    EXPECT_EQ(ColourOf(c.row, c.control), clRed) << "shown as in sync with bytes the controller lacks";
    ExpectOtherRowsShown({c.row});
    ExpectTransferEndedLoggedIn();
    EXPECT_TRUE(presenter.log().empty());

    Click(m.Icon_put);
    const auto writes = FramesOf(WriteBlockCommand(c.row));
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().payload, Shown(c.row));
    ExpectWindowShows(1, kConfigBlockCount);
  }
  EXPECT_EQ(m.Edit_Tel1->Text(), QStringLiteral("6001002007"));
}

TEST_F(ChangeDuringWrite, AnOutputTimeEmptiedDuringItsWriteStaysRedAndTheUploadGoesOn) {
  Click(main().Icon_put);
  const Bytes sent = Shown(kOptionsBlock);
  DuringWriteOf(kOptionsBlock, [&] { Erase(main().Out1Czas); });
  UploadWithChange();
  ASSERT_EQ(main().Out1Czas->Text(), QString());
  EXPECT_TRUE(presenter.log().empty()) << "no box, as if nothing had gone wrong";
  EXPECT_EQ(Holds(kOptionsBlock), sent);
  EXPECT_EQ(main().Out1Czas->Color(), clRed);
  ExpectOtherRowsShown({kOptionsBlock});
  ExpectTransferEndedLoggedIn();
  // The next upload meets the empty field as any upload does.
  const std::size_t before = sim.FrameLog().size();
  Click(main().Icon_put);
  EXPECT_EQ(CommandsFrom(before), Commands(5, 53));
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"}));
  EXPECT_EQ(main().Out1Czas->Color(), clRed);
}

// A load asked for while a block's write waits cannot slip into that write:
// its dialog opens only once no wait runs, here after the last block, so
// every row it changes is red and the next upload writes it.
TEST_F(ChangeDuringWrite, AFileLoadAskedForDuringABlocksWriteComesAfterTheUploadAndLeavesItsRowsRed) {
  TMain& m = main();
  // A file that differs from the window in three telephone numbers: one of a
  // row written before the click, one of the row being written, one to come.
  const std::initializer_list<std::pair<TEdit*, const char*>> numbers = {
      {m.Edit_Tel1, "+48111"}, {m.Edit_Tel2, "+48222"}, {m.Edit_Tel3, "+48333"}};
  for (const auto& [edit, number] : numbers) edit->SetText(QString::fromLatin1(number));
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("numbers.akf"));
  {
    const std::string_view image = ImageBytes(m.BuildFileImage());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(image.data(), static_cast<qint64>(image.size())), static_cast<qint64>(image.size()));
  }
  for (const auto& [edit, number] : numbers) edit->SetText(QStringLiteral("+48000"));
  Click(m.Icon_put);
  ExpectWindowShows(1, kConfigBlockCount);

  std::size_t writesAtTheDialog = 0;
  presenter.onFileDialog = [&](const test::Shown&) {
    writesAtTheDialog = FramesOf(WriteBlockCommand(kConfigBlockCount)).size();
  };
  const std::size_t lastWritesBefore = FramesOf(WriteBlockCommand(kConfigBlockCount)).size();
  DuringWriteOf(4, [&] {
    presenter.fileAnswers.push_back(path);
    m.Odczyt1->trigger();
  });
  UploadWithChange();
  ASSERT_TRUE(PumpUntil([&] { return presenter.boxes().contains(QStringLiteral("Odczytano plik konfiguracji")); }));
  presenter.onFileDialog = nullptr;
  EXPECT_GT(writesAtTheDialog, lastWritesBefore) << "the dialog opened after the upload's last block";
  EXPECT_EQ(presenter.sequence(), (QStringList{"open-dialog", "beep", "information:Odczytano plik konfiguracji"}));
  for (const auto& [edit, number] : numbers) {
    EXPECT_EQ(edit->Text(), QString::fromLatin1(number));
    EXPECT_EQ(edit->Color(), clRed) << edit->objectName().toStdString();
  }
  for (int row : {3, 4, 5}) EXPECT_EQ(Holds(row), "+48000") << "row " << row;
  ExpectOtherRowsShown({3, 4, 5});
  ExpectTransferEndedLoggedIn();

  Click(m.Icon_put);
  ExpectWindowShows(1, kConfigBlockCount);
  EXPECT_EQ(Holds(4), "+48222");
}

}  // namespace
}  // namespace alvo
