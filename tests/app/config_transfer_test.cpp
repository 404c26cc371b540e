// Reading the whole configuration from the simulated controller and writing
// it back, through the real serial layer, with a 10 ms tick: the controls,
// their colours, the progress window, the stops and the end states, and a
// file dialog asked for meanwhile.
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>

#include "app/control_snapshot.h"
#include "app/transfer_fixture.h"
#include "files/config_file.h"
#include "platform/ansi.h"

namespace alvo {
namespace {

using ConfigTransfer = test::ConfigTransferTest;

TEST_F(ConfigTransfer, ADownloadFillsEveryControlAndEndsReadyForMore) {
  // Texts with Polish letters, a matrix and limits that differ from the window's.
  Store(7, sim::ToWindows1250("Żółć wejścia 1"));
  Store(25, BytesOf({0x81, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x18, 0, 0, 0, 0x80, 0, 0x01, 0}));
  Store(39, BytesOf({0, 255, 128, 127, 129, 255, 150, 105, 130, 136, 4, 0, 100}));
  // Every row starts red, so any row the download skipped would keep its mark in the checks that
  // follow.
  for (int k = 1; k <= kConfigBlockCount; ++k) test::MarkRow(main().ConfigControls(), ConfigBlock(k));
  // From here on, bar records the progress bar's value as it changes.
  WatchBar();
  const std::size_t before = sim.FrameLog().size();
  main().Pobierz1->trigger();
  // One read request per row, commands 4 to 102 as CommandsFrom lists them, with no repeats.
  EXPECT_EQ(CommandsFrom(before), Commands(4, 102));
  ExpectWindowShows(1, kConfigBlockCount);
  EXPECT_EQ(main().Edit_IN1N->Text(), QStringLiteral("Żółć wejścia 1"));
  EXPECT_EQ(main().Edit_T1Min->Text(), QStringLiteral("-128"));
  // One bar value per block: 3 after the first, 50 and 52 around the 25th, and 100 after the last.
  ASSERT_EQ(bar.size(), 50u) << "once a block";
  EXPECT_EQ(bar[0], 3);
  EXPECT_EQ(bar[24], 50) << "after command 52";
  EXPECT_EQ(bar[25], 52) << "after command 54";
  EXPECT_EQ(bar.back(), 100);
  ExpectTransferEndedLoggedIn();
  EXPECT_TRUE(presenter.log().empty());
  // Every read request carries the one-byte payload "T".
  for (const auto& f : sim.FrameLog()) {
    if (IsReadBlockCommand(f.command)) {
      EXPECT_EQ(f.payload, "T");
    }
  }
}

TEST_F(ConfigTransfer, AnUploadWritesEveryBlockAsTheWindowShowsIt) {
  main().Edit_IN2A->SetText(QStringLiteral("Zażółć gęślą jaźń"));
  main().Edit_Tel5->SetText(QStringLiteral("+48123456789"));
  main().NotifyBox(21, 8)->SetChecked(true);  // a voice box of humidity, disabled in the window
  main().BoxOut3Mono->SetChecked(true);
  main().ComboOut2->SetItemIndex(6);
  main().IleTest->SetText(QStringLiteral("12"));
  main().SpinButtonDownClick(3);  // T1 correction -0,25
  WatchBar();
  const std::size_t before = sim.FrameLog().size();
  Click(main().Icon_put);
  // One write per row, commands 5 to 103, with no repeats.
  EXPECT_EQ(CommandsFrom(before), Commands(5, 103));
  ExpectWindowShows(1, kConfigBlockCount);
  // Windows-1250, byte for byte.
  const auto writes = FramesOf(WriteBlockCommand(13));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].payload, BytesOf({'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6, ' ', 'g', 0xEA, 0x9C, 'l', 0xB9, ' ', 'j',
                                        'a', 0x9F, 0xF1}));
  // Ticking box (21, 8) sets bit 0x01 of byte 21 in stored row 25, even though the window disables
  // that box.
  EXPECT_EQ(ByteAt(Stored(25), 21), 0x01);
  // One step down of T1's correction is written as 129. The limits reply test shows 129 at byte 4
  // as "-0,25".
  EXPECT_EQ(ByteAt(Stored(39), 4), 129);
  EXPECT_EQ(bar.size(), 50u);
  EXPECT_EQ(bar.back(), 50) << "one a block, 50 of 100";
  ExpectTransferEndedLoggedIn();
  EXPECT_TRUE(presenter.log().empty());
}

// A full round trip: the controls, colours included, must come back exactly as the first download
// left them.
TEST_F(ConfigTransfer, DownloadUploadDownloadLeavesEveryControlAsItWas) {
  main().Pobierz1->trigger();
  const auto first = test::Snapshot(main());
  main().Zapisz1->trigger();
  main().Pobierz1->trigger();
  EXPECT_EQ(test::Changed(first, test::Snapshot(main())), "");
}

TEST_F(ConfigTransfer, AnOptionBoxHoldingTheFocusThroughADownloadIsMarkedOnlyWhenItTakesItAgain) {
  QApplication::setActiveWindow(&main());
  // Tabbing from the phone edit gives the option box the focus with a reason, which marks it red.
  for (QWidget* w : std::initializer_list<QWidget*>{main().Edit_Tel1, main().BoxOut1NC}) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  ASSERT_TRUE(main().BoxOut1NC->hasFocus());
  ASSERT_EQ(main().BoxOut1NC->Color(), clRed) << "marked when it took the focus";
  main().Pobierz1->trigger();  // a menu item takes no focus
  // The download paints the box back to its synced colour although it still holds the focus.
  EXPECT_EQ(main().BoxOut1NC->Color(), clWindow);
  // The progress window had the window system's attention meanwhile; back in
  // the main window the box has the focus again, without taking it anew.
  QApplication::setActiveWindow(&main());
  QApplication::processEvents();
  ASSERT_TRUE(main().BoxOut1NC->hasFocus());
  EXPECT_EQ(main().BoxOut1NC->Color(), clWindow);
  // Toggling with Space while it keeps the focus must not mark it again.
  QTest::keyClick(main().BoxOut1NC, Qt::Key_Space);
  EXPECT_TRUE(main().BoxOut1NC->Checked());
  EXPECT_EQ(main().BoxOut1NC->Color(), clWindow) << "toggled while it keeps the focus";
  // Leaving the box and tabbing back makes it take the focus anew, which marks it.
  for (QWidget* w : std::initializer_list<QWidget*>{main().BoxOut2NC, main().BoxOut1NC}) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  EXPECT_EQ(main().BoxOut1NC->Color(), clRed);
}

TEST_F(ConfigTransfer, AControllerSilentFromReadCommand40StopsTheDownloadThere) {
  SilenceCommands({40});
  for (int k = 1; k <= kConfigBlockCount; ++k) test::MarkRow(main().ConfigControls(), ConfigBlock(k));
  WatchBar();
  const std::size_t before = sim.FrameLog().size();
  main().Pobierz1->trigger();
  // Rows 1 to 18 are read normally. The request for row 19, command 40, goes out three times
  // without an answer, and nothing follows.
  std::vector<int> expected = Commands(4, 38);
  expected.insert(expected.end(), {40, 40, 40});
  EXPECT_EQ(CommandsFrom(before), expected) << "nothing after the silent block";
  ExpectWindowShows(1, 18);
  for (const TBlockControl& c : ConfigBlock(19).Controls)
    main().ConfigControls().Visit(c, [&](auto* control) { EXPECT_EQ(control->Color(), clRed) << c.name; });
  EXPECT_EQ(bar.back(), 37) << "as after command 38";
  // After the stop, the progress window and its bar are hidden and the port stays connected. The
  // session is logged out, status polling is off, and a beep and an error box are shown.
  EXPECT_FALSE(FormProgres->isVisible());
  EXPECT_FALSE(FormProgres->Panel_bar->Visible());
  ExpectConnectedDisplay();
  ExpectLoggedOutDisplay();
  EXPECT_EQ(link().StatusEnabled, 0);
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "error:Brak odpowiedzi z Sterownika ALVO"}));
}

TEST_F(ConfigTransfer, AnEmptiedTimeStopsTheUploadAfterTheMatrixAndTheWindowShowsItStopped) {
  // Emptied by keys, so the field's own handling of an empty text has not run.
  main().Out1Czas->setFocus();
  main().Out1Czas->selectAll();
  QTest::keyClick(main().Out1Czas, Qt::Key_Backspace);
  ASSERT_EQ(main().Out1Czas->Text(), QString());
  const std::size_t before = sim.FrameLog().size();
  Click(main().Icon_put);  // takes no focus: the field's exit default has not run
  EXPECT_EQ(CommandsFrom(before), Commands(5, 53)) << "rows 1 to 25, then nothing";
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"}));
  // Rows 1 to 25 were written and take their sync colours; rows from 26 on stay as they were.
  for (int k = 1; k <= 25; ++k) test::ExpectSyncColours(main().ConfigControls(), ConfigBlock(k));
  EXPECT_EQ(main().Out1Czas->Color(), clRed) << "its own row was never written";
  ExpectTransferStoppedLoggedIn();
  // And it works again once the field holds a number.
  main().Out1Czas->SetText(QStringLiteral("7"));
  main().Zapisz1->trigger();
  // Once the field holds 7, a fresh upload stores 7 at byte 3 of row 26, so the stop left nothing
  // stuck.
  EXPECT_EQ(ByteAt(Stored(26), 3), 7);
  ExpectTransferEndedLoggedIn();
}

TEST_F(ConfigTransfer, ATextNoFrameCarriesStopsTheUploadAtItsFieldWithABox) {
  // Texts this long come only from a hand-made file; typing stops far short.
  const struct {
    int row;
    const char* edit;
    int length;
    const char* field;  // as the box names it; nullptr: sent whole
  } cases[] = {
      {28, "EditAutotest", 252, nullptr},
      {1, "Edit_pin", 253, "PIN"},
      {12, "Edit_IN1A", 255, "IN1 Wejście Załączone"},
      {28, "EditAutotest", 253, "Treść automatycznego SMS"},
  };
  // A text of 252 characters is sent whole; 253 or more stops the upload with a box that names the
  // field and its length. Each case puts its old text back at the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + ", " + std::to_string(c.length));
    TEdit* edit = main().ConfigControls().Edit(c.edit);
    ASSERT_TRUE(edit);
    const QString old = edit->Text();
    const QString text(c.length, c.edit == std::string("Edit_pin") ? QLatin1Char('7') : QLatin1Char('A'));
    edit->SetText(text);
    const int row = c.row;
    const std::size_t before = sim.FrameLog().size();
    presenter.clear();
    main().Zapisz1->trigger();
    if (!c.field) {
      EXPECT_EQ(CommandsFrom(before), Commands(5, 103));
      const auto writes = FramesOf(WriteBlockCommand(row));
      ASSERT_FALSE(writes.empty());
      EXPECT_EQ(writes.back().payload, ToAnsi(text));
      EXPECT_TRUE(presenter.log().empty());
      ExpectTransferEndedLoggedIn();
    } else {
      // The last write sent is that of the row before, so nothing of this row or later rows goes
      // out.
      EXPECT_EQ(CommandsFrom(before), Commands(5, WriteBlockCommand(row) - 2)) << "nothing from its row on";
      EXPECT_EQ(presenter.sequence(),
                (QStringList{"beep", QStringLiteral("error:Nie można wysłać pola „%1”\nTekst może mieć do 252 "
                                                    "znaków, ten ma %2")
                                         .arg(QString::fromUtf8(c.field))
                                         .arg(c.length)}));
      ExpectWindowShows(1, row - 1);
      // The stopped row still differs from what the controller holds.
      EXPECT_NE(Shown(row), TextOfReply(Stored(row)));
      ExpectTransferStoppedLoggedIn();
    }
    edit->SetText(old);
  }
}

TEST_F(ConfigTransfer, NoSecondTransferStartsInsideAWaitOfTheFirst) {
  auto line = sim.LineOptions();
  // Replies take three ticks, so the queued call below runs while the download is still waiting
  // for a reply.
  line.replyDelay = sim::Millis(3 * kTickMs);
  sim.SetLineOptions(line);
  bool menuWhileRunning = true;
  std::atomic<bool> asked{false};
  sim.SetFrameObserver([&](const sim::TReceivedFrame& frame) {
    // Only the first frame with command 20 queues the calls; exchange turns any later frame away.
    if (frame.command != 20 || asked.exchange(true)) return;
    QMetaObject::invokeMethod(qApp, [&] {
      // Both menu items must be disabled while the download runs.
      menuWhileRunning = main().Pobierz1->Enabled() || main().Zapisz1->Enabled();
      main().DownloadConfig();  // as a menu item would, were it enabled
      main().UploadConfig();
    }, Qt::QueuedConnection);
  });
  const std::size_t before = sim.FrameLog().size();
  main().Pobierz1->trigger();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(menuWhileRunning);
  // Exactly one download's commands, so neither direct call started a transfer.
  EXPECT_EQ(CommandsFrom(before), Commands(4, 102)) << "one download, and nothing else";
  ExpectTransferEndedLoggedIn();
}

TEST_F(ConfigTransfer, ALogOutInsideADownloadEndsIt) {
  std::atomic<bool> asked{false};
  sim.SetFrameObserver([&](const sim::TReceivedFrame& frame) {
    if (frame.command != 20 || asked.exchange(true)) return;
    // The disconnect click is queued to run from inside the download's wait for block 20.
    QMetaObject::invokeMethod(qApp, [&] { Click(main().Button_rozlacz); }, Qt::QueuedConnection);
  });
  const std::size_t before = sim.FrameLog().size();
  main().Pobierz1->trigger();
  const auto commands = CommandsFrom(before);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), cmdLogout) << "no read after the log-out";
  // Command 20 was sent only once, so the wait did not resend it after the port closed.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 20), 1) << "no read resent into the closed port";
  EXPECT_FALSE(FormProgres->isVisible());
  ExpectDisconnectedDisplay();
  ExpectLoggedOutDisplay();
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "information:Wylogowano ze sterownika ALVO"}));
}

// The window's configuration as a save would write it now.
Bytes ImageOfTheWindow(TMain& window) { return Bytes(ImageBytes(window.BuildFileImage())); }

Bytes ContentsOf(const QString& path) {
  QFile file(path);
  // An unopenable file gives empty bytes, which never match a window image.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  return Bytes(all.constData(), static_cast<std::size_t>(all.size()));
}

TEST_F(ConfigTransfer, AFileDialogAskedForDuringATransferOpensOnceTheWholeTransferHasEnded) {
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  // The last row read differs from the window, so a file taken before it shows.
  Store(50, sim::ToWindows1250("T3 niska ze sterownika"));
  const QString loaded = files.filePath(QStringLiteral("loaded.akf"));
  {
    // A window image with Edit_T3n changed to the file's own text, written out as the file the
    // load cases pick.
    std::optional<TConfigFileImage> image = ParseConfigFileImage(ImageOfTheWindow(main()));
    ASSERT_TRUE(image.has_value());
    for (std::size_t i = 0; i < kConfigFileFields; ++i)
      if (std::string_view(ConfigFileFields[i].name) == "Edit_T3n") image->fields[i].text = "T3 niska z pliku";
    QFile file(loaded);
    const Bytes bytes = BuildConfigFileImage(*image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }
  const struct {
    const char* what;
    std::function<void()> start;
    // The pointer-to-member below picks the button to click. SpeedButton1 cases are answered with
    // the save path, and the others with the loaded file.
    std::uint8_t askedAt;  // the block request whose wait the click lands in
    TSpeedButton* TMain::*button;
    std::vector<int> commands;
    const char* t3nAfter;
  } cases[] = {
      // The download pumps between its blocks, where no wait runs.
      {"save during a download", [this] { main().Pobierz1->trigger(); }, 20, &TMain::SpeedButton1, Commands(4, 102),
       "T3 niska ze sterownika"},
      {"load during a download", [this] { main().Pobierz1->trigger(); }, 20, &TMain::SpeedButton2, Commands(4, 102),
       "T3 niska z pliku"},
      // Writes what the load before it brought.
      {"save during an upload", [this] { Click(main().Icon_put); }, 21, &TMain::SpeedButton1, Commands(5, 103),
       "T3 niska z pliku"},
  };
  // The cases share one window and run in order. The load leaves the file's T3n text, and the
  // upload case then writes that text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString saved = files.filePath(QStringLiteral("saved.akf"));
    QFile::remove(saved);
    presenter.fileAnswers.push_back(c.button == &TMain::SpeedButton1 ? saved : loaded);
    // The flag is shared with the observer, which the simulator keeps after this pass's locals are
    // gone, until it is replaced.
    auto asked = std::make_shared<std::atomic<bool>>(false);
    sim.SetFrameObserver([this, asked, at = c.askedAt, button = c.button](const sim::TReceivedFrame& frame) {
      if (frame.command != at || asked->exchange(true)) return;
      // The click is queued to the main window so it lands while the request's reply is awaited.
      QMetaObject::invokeMethod(&main(), [this, button] { Click(main().*button); }, Qt::QueuedConnection);
    });
    const std::size_t before = sim.FrameLog().size();
    bool opened = false;
    bool waitAtTheDialog = true;
    bool runningAtTheDialog = true;
    std::vector<int> sentAtTheDialog;
    // Records, at the moment the dialog opens, whether a wait or a transfer was running and what
    // had been sent.
    presenter.onFileDialog = [&](const test::Shown&) {
      opened = true;
      waitAtTheDialog = link().WaitRunning();
      runningAtTheDialog = main().Transfer().Running();
      sentAtTheDialog = CommandsFrom(before);
    };
    c.start();
    // Pump until the dialog has opened, its answer has been taken and no wait runs.
    ASSERT_TRUE(PumpUntil([&] { return opened && presenter.fileAnswers.empty() && !link().WaitRunning(); }));
    presenter.onFileDialog = nullptr;
    sim.SetFrameObserver(nullptr);
    EXPECT_FALSE(waitAtTheDialog) << "a dialog opened inside a wait holds it";
    EXPECT_FALSE(runningAtTheDialog) << "a dialog opened inside a transfer takes half a configuration";
    EXPECT_EQ(sentAtTheDialog, c.commands) << "the dialog opens after the last block";
    EXPECT_EQ(CommandsFrom(before), c.commands) << "the whole transfer, once";
    ExpectTransferEndedLoggedIn();
    EXPECT_EQ(main().Edit_T3n->Text(), QString::fromUtf8(c.t3nAfter));
    if (c.button == &TMain::SpeedButton1) {
      // A save made after the transfer writes exactly the image the window would produce now.
      EXPECT_EQ(ContentsOf(saved), ImageOfTheWindow(main()));
    }
  }
}

}  // namespace
}  // namespace alvo
