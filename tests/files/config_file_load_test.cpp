// Loading a configuration file: the round trip through a real file, what a
// load sets in the window, the file check, and files that must change nothing.
#include <QFileInfo>

#include "config_file_fixture.h"
#include "app/settings.h"
#include "config/sync_colours.h"
#include "files/image_file.h"
#include "link/device_link.h"
#include "support/no_regular_files.h"

namespace alvo {
namespace {

using test::ConfigFileTest;

// Appends the CheckByte of the bytes so far. A hand-made file then fails only for the reason its
// case is testing, not for a wrong check byte.
Bytes WithCheckByte(Bytes bytes) {
  bytes.push_back(static_cast<char>(CheckByte(bytes)));
  return bytes;
}

class ConfigFileLoad : public ConfigFileTest {
 protected:
  // The window's configuration saved to a file of that name.
  QString Saved(const QString& name) {
    // The file holds the configuration as the controls stand at this call, so later control
    // changes in a test do not reach it.
    const QString path = PathOf(name);
    WriteBytes(path, Bytes(ImageBytes(main().BuildFileImage())));
    return path;
  }
  // The sequence of a successful load: the dialog, a beep, then the information box. Every test
  // that expects success compares against this one list.
  void ExpectLoaded() {
    EXPECT_EQ(presenter.sequence(), (QStringList{"open-dialog", "beep", "information:Odczytano plik konfiguracji"}));
  }

  // what labels the case in failure messages, file is the whole file content with its check byte,
  // and shown lists the boxes expected after the open dialog.
  struct RefusedFile {
    const char* what;
    Bytes file;
    QStringList shown;  // after the dialog
  };
  // Loads each file over the same configuration: each shows its boxes and changes nothing.
  void ExpectEachRefused(const std::vector<RefusedFile>& cases) {
    // Every control gets a value, so any field that a refused file did set would show up as a
    // change from this picture.
    FillEveryControl(2);
    const auto before = Picture();
    // One path serves every case; each case overwrites the file before its load.
    const QString path = PathOf(QStringLiteral("refused.akf"));
    for (const RefusedFile& c : cases) {
      WriteBytes(path, c.file);
      // Clearing the presenter before each load keeps each case's sequence to its own boxes.
      presenter.clear();
      LoadFrom(path);
      EXPECT_EQ(presenter.sequence(), QStringList{"open-dialog"} + c.shown) << c.what;
      EXPECT_EQ(Picture(), before) << c.what;
    }
  }
};

// Saving and then loading the same configuration sets every control to the value it already shows.
// The message says this must change nothing and colour nothing.
TEST_F(ConfigFileLoad, FullConfigurationSavedAndLoadedBackChangesNothing) {
  FillEveryControl();
  const auto before = Picture();
  const QString path = PathOf(QStringLiteral("full.akf"));
  SaveTo(path);
  EXPECT_EQ(Picture(), before) << "a save changes no control";
  presenter.clear();
  LoadFrom(path);
  ExpectLoaded();
  EXPECT_EQ(Picture(), before) << "every value already shown: nothing changes, no colour";
}

// The file holds the values from FillEveryControl(1), and the controls then hold those from
// FillEveryControl(2), so the load changes every value. Picture(false), not Picture() as in the
// round trip, is compared here, since a load that changes values also marks them.
TEST_F(ConfigFileLoad, FullConfigurationComesBackIntoAnotherOne) {
  FillEveryControl(1);
  const auto wanted = Picture(false);
  const QString path = Saved(QStringLiteral("one.akf"));
  FillEveryControl(2);
  ASSERT_NE(Picture(false), wanted);
  LoadFrom(path);
  ExpectLoaded();
  EXPECT_EQ(Picture(false), wanted);
  // The operator list follows the loaded number; the operator test below shows which exact number
  // gives item 3.
  EXPECT_EQ(main().Combo_operator->ItemIndex(), 3) << "PLAY, the preset of the loaded number";
}

// Odczyt1 is the menu path to the same load. The queued fileAnswers entry is what the fake open
// dialog returns.
TEST_F(ConfigFileLoad, MenuItemLoadsLikeTheToolbarButton) {
  main().Edit_Tel3->SetText(QStringLiteral("+48111"));
  const QString path = Saved(QStringLiteral("m.akf"));
  main().Edit_Tel3->SetText(QString());
  presenter.fileAnswers.push_back(path);
  main().Odczyt1->trigger();
  EXPECT_EQ(main().Edit_Tel3->Text(), QStringLiteral("+48111"));
  ExpectLoaded();
}

// No answer is queued, so the open dialog returns nothing and the load stops there. Unlike the
// save dialog, this request asks for no default suffix.
TEST_F(ConfigFileLoad, DialogStartsAtHomeWithoutASuffix) {
  Click(main().SpeedButton2);  // cancelled
  ASSERT_EQ(presenter.sequence(), QStringList{"open-dialog"}) << "a cancelled load shows nothing";
  const FileDialogRequest& request = presenter.log()[0].request;
  EXPECT_EQ(request.filter, QStringLiteral("Plik konfiguracji ALVO|*.akf"));
  EXPECT_EQ(request.initialDir, QDir::homePath());
  EXPECT_EQ(request.defaultExt, QString());
}

// The four cases cover every combination; the flag byte is 4 for BoxCA and 2 for BoxOut1sygn. The
// case with signalling on and CA off (flags 2) keeps its signalling value only if the mode box is
// set before the signalling box takes its value from the file.
TEST_F(ConfigFileLoad, MiniCaFlagsSetTheModeBoxBeforeTheSignallingBox) {
  const struct {
    bool ca, sygn;
    int flags;
  } cases[] = {{true, true, 6}, {true, false, 4}, {false, false, 0}, {false, true, 2}};
  for (const auto& c : cases) {
    main().BoxCA->SetChecked(c.ca);
    main().BoxOut1sygn->SetChecked(c.sygn);
    const QString path = Saved(QStringLiteral("ca%1.akf").arg(c.flags));
    // Confirms that the file really carries the flags of this case before the load is tested.
    EXPECT_EQ(CurrentImage().fields[FieldNamed("MiniCaFlags")].byte, c.flags);
    // From the opposite mode, so the mode box changes.
    main().BoxCA->SetChecked(!c.ca);
    main().BoxOut1sygn->SetChecked(!c.sygn);
    LoadFrom(path);
    EXPECT_EQ(main().BoxCA->Checked(), c.ca) << c.flags;
    EXPECT_EQ(main().BoxOut1sygn->Checked(), c.sygn) << c.flags;
    EXPECT_EQ(main().BoxOut1sygn->Enabled(), c.ca) << c.flags;
    // The mode's switch recoloured the texts of inputs 2 to 5, after the load set them.
    EXPECT_EQ(main().Edit_IN2A->Color(), c.ca ? clSyncNormal : clSyncAlarm) << c.flags;
  }
}

TEST_F(ConfigFileLoad, WhatALoadChangesIsMarkedAndASecondLoadMarksNothingNew) {
  main().Out1Czas->SetText(QStringLiteral("05"));
  main().NotifyBox(11, 3)->SetChecked(true);  // a voice box of T1, which the user cannot click
  const QString path = Saved(QStringLiteral("marks.akf"));
  main().Out1Czas->SetText(QStringLiteral("7"));
  main().NotifyBox(11, 3)->SetChecked(false);
  // The file holds the default access code, so this password differs from it and the load will
  // change it.
  main().Edit_haslo->SetText(QStringLiteral("1111"));
  // All three colours are reset to clWindow, so any red seen after the load was put there by this
  // load.
  main().Out1Czas->SetColor(clWindow);
  main().NotifyBox(11, 3)->SetColor(clWindow);
  main().Edit_haslo->SetColor(clWindow);
  LoadFrom(path);
  // The saved byte is 5, so the load shows "5" and not the "05" that was typed.
  EXPECT_EQ(main().Out1Czas->Text(), QStringLiteral("5"));
  EXPECT_EQ(main().Out1Czas->Color(), clRed);
  EXPECT_EQ(main().NotifyBox(11, 3)->Color(), clRed);
  EXPECT_EQ(main().Edit_haslo->Text(), DefaultAccessCode());
  EXPECT_EQ(main().Edit_haslo->Color(), clWindow) << "the access password carries no mark";
  const auto first = Picture();
  LoadFrom(path);
  EXPECT_EQ(Picture(), first) << "nothing new is marked, the first load's marks stay";
}

// A number field is saved as a single byte and shown on load as that byte's decimal.
TEST_F(ConfigFileLoad, NumberIsLoadedAsItsDecimal) {
  main().Out1Czas->SetText(QStringLiteral("05"));
  const QString path = Saved(QStringLiteral("n.akf"));
  LoadFrom(path);
  EXPECT_EQ(main().Out1Czas->Text(), QStringLiteral("5"));
  // This rewrites only the IleTest field, to 255, which reads back as three digits.
  WriteWithField(path, "IleTest", std::uint8_t{255});
  LoadFrom(path);
  EXPECT_EQ(main().IleTest->Text(), QStringLiteral("255")) << "three digits, more than typing allows";
}

TEST_F(ConfigFileLoad, ListIndexOutsideTheItemsChoosesNone) {
  // ComboOut2 has no item chosen when this is saved, and it is saved as 255.
  const QString path = Saved(QStringLiteral("none.akf"));  // ComboOut2 has no item chosen: 255
  main().ComboOut2->SetItemIndex(3);
  LoadFrom(path);
  EXPECT_EQ(main().ComboOut2->ItemIndex(), -1);
  // The value 9 also lies outside ComboOut2's items, and it gives no choice, just as 255 does.
  WriteWithField(path, "ComboOut2", std::uint8_t{9});
  main().ComboOut2->SetItemIndex(3);
  LoadFrom(path);
  EXPECT_EQ(main().ComboOut2->ItemIndex(), -1);
  // A list left without a choice keeps what it shows.
  EXPECT_EQ(main().ComboOut1->Text(), QStringLiteral("Brak"));
}

// Only an exact match with a preset number picks that preset's item. A trailing space, a trailing
// zero byte or an empty text each give item 4, while the edit shows the text cut at any zero byte.
TEST_F(ConfigFileLoad, OperatorListFollowsTheExactNumber) {
  const struct {
    Bytes text;
    int item;
    const char* shown;
  } cases[] = {
      {"+48790998250", 3, "+48790998250"},
      {"+48601000310", 2, "+48601000310"},
      {"+48790998250 ", 4, "+48790998250 "},
      {Bytes("+48790998250\0", 13), 4, "+48790998250"},
      {"", 4, ""},
  };
  const QString path = PathOf(QStringLiteral("op.akf"));
  for (const auto& c : cases) {
    // Each case starts from item 0 and a different number, so every load must actually set both
    // the list and the edit.
    main().Combo_operator->SetItemIndex(0);
    main().Edit_operator->SetText(QStringLiteral("+48501200777"));
    WriteWithField(path, "Edit_operator", c.text);
    LoadFrom(path);
    EXPECT_EQ(main().Combo_operator->ItemIndex(), c.item) << c.shown;
    EXPECT_EQ(main().Edit_operator->Text(), QString::fromLatin1(c.shown));
  }
}

// The byte 200 is stored as it stands in Limits.HumidityMax and rendered into Edit_WMax as "200".
TEST_F(ConfigFileLoad, LimitBytesAreTakenAsTheyStandAndRendered) {
  const QString path = PathOf(QStringLiteral("h.akf"));
  WriteWithField(path, "HumidityMax", std::uint8_t{200});
  LoadFrom(path);
  ExpectLoaded();
  EXPECT_EQ(main().Limits.HumidityMax, 200);
  EXPECT_EQ(main().Edit_WMax->Text(), QStringLiteral("200"));
}

TEST_F(ConfigFileLoad, TextLongerThanTheEditIsShownAndSavedWhole) {
  const QString path = PathOf(QStringLiteral("long.akf"));
  // This writes a text of 255 bytes, longer than typing into the edit allows.
  WriteWithField(path, "Edit_IN1A", Bytes(255, 'q'));
  const Bytes file = ReadBytes(path);
  LoadFrom(path);
  EXPECT_EQ(main().Edit_IN1A->Text(), QString(255, u'q'));
  // The image rebuilt after the load equals the file that was read, so the 255 bytes survived the
  // edit unshortened.
  EXPECT_EQ(Bytes(ImageBytes(main().BuildFileImage())), file) << "the next save writes it back whole";
}

TEST_F(ConfigFileLoad, PolishLettersAreReadFromWindows1250) {
  const QString path = PathOf(QStringLiteral("pl.akf"));
  WriteWithField(path, "Edit_T1a", BytesOf({0xA3, 0xF3, 0x64, 0x9F, 0x20, 0x8C, 0xE6}));
  LoadFrom(path);
  EXPECT_EQ(main().Edit_T1a->Text(), QStringLiteral("Łódź Ść"));
}

TEST_F(ConfigFileLoad, ZeroByteEndsWhatTheEditShows) {
  const QString path = PathOf(QStringLiteral("z.akf"));
  // The length byte counts all five bytes, but the edit shows only what comes before the zero
  // byte.
  WriteWithField(path, "JakiStan", Bytes("AB\0CD", 5));
  LoadFrom(path);
  EXPECT_EQ(main().JakiStan->Text(), QStringLiteral("AB"));
}

TEST_F(ConfigFileLoad, PasswordLoadedWhileLoggedInWaitsForTheNextLogIn) {
  LogIn();
  const QString path = PathOf(QStringLiteral("pw.akf"));
  WriteWithField(path, "Edit_haslo", Bytes("1234"));
  // The number of login frames sent so far, taken before the load so that any login the load might
  // send would show.
  const std::size_t logins = FramesOf(cmdLogin).size();
  LoadFrom(path);
  ExpectLoaded();
  EXPECT_EQ(main().Edit_haslo->Text(), QStringLiteral("1234"));
  EXPECT_EQ(link().LoggedIn, 1) << "a load changes no link state";
  EXPECT_EQ(FramesOf(cmdLogin).size(), logins);
  EXPECT_TRUE(FramesOf(cmdSetPassword).empty());

  // The simulated controller takes on the loaded password, so the reconnect below can log in with
  // it.
  sim.WithController([](sim::TSimController& c) { c.SetPassword("1234"); });
  presenter.clear();
  // Disconnecting and reconnecting starts the next login, and that login sends the text held in
  // Edit_haslo.
  Click(main().Button_rozlacz);
  Click(main().Button_polacz);
  EXPECT_EQ(link().LoggedIn, 1);
  EXPECT_EQ(FramesOf(cmdLogin).back().payload, "1234");
}

// ---- the file check ----

TEST_F(ConfigFileLoad, FileThatFailsTheCheckChangesNothing) {
  // A valid saved file, from which each damaged variant below is derived.
  Bytes good = ReadBytes(Saved(QStringLiteral("good.akf")));
  Bytes badMagic = good;
  badMagic[0] = 'A';  // case counts
  // The check byte is recomputed after the magic is changed, so only the magic is wrong.
  badMagic.back() = static_cast<char>(CheckByte(badMagic.substr(0, badMagic.size() - 1)));
  Bytes badCheck = good;
  // Flipping the lowest bit makes the check byte wrong while the content stays intact.
  badCheck.back() ^= 1;
  Bytes badBoth = badMagic;
  // badMagic has a correct check byte, so flipping it leaves both the magic and the check byte
  // wrong.
  badBoth.back() ^= 1;
  const QString notFormat = QStringLiteral("error:Zly format pliku");
  const QString crc = QStringLiteral("error:Bląd CRC pliku konfiguracji");
  const QString damaged = QStringLiteral("error:Uszkodzony plik konfiguracji");
  // A wrong magic shows its box without a beep, while a wrong check byte beeps. When both are
  // wrong, both are reported in that order. The size case is "akf" plus kImageBufferSize-3 bytes
  // plus a check byte, one byte over kImageBufferSize. The last case passes the magic, the size
  // and the check byte but holds no fields.
  ExpectEachRefused({
      {"wrong magic", badMagic, {notFormat}},
      {"a firmware file", WithCheckByte("afw" + Bytes(300, '\x5a')), {notFormat}},
      {"wrong check byte", badCheck, {"beep", crc}},
      {"both wrong", badBoth, {notFormat, "beep", crc}},
      {"empty", "", {"beep", "error:Plik jest za krótki"}},
      {"three bytes", "akf", {"beep", "error:Plik jest za krótki"}},
      {"over 64 KiB", WithCheckByte("akf" + Bytes(kImageBufferSize - 3, '\0')), {"beep", "error:Plik jest za duży"}},
      {"only magic and check byte", WithCheckByte("akf"), {"beep", damaged}},
  });
}

TEST_F(ConfigFileLoad, DamagedImageChangesNothing) {
  FillEveryControl();
  const Bytes good = ReadBytes(Saved(QStringLiteral("good.akf")));
  // The body is the file without its check byte. Each variant below gets a new check byte, so only
  // the parse can refuse it.
  const Bytes body = good.substr(0, good.size() - 1);
  const std::size_t matrixAt = OffsetOf(good, FieldNamed("notification matrix"));
  // The matrix's length byte is 22 in a good file.
  ASSERT_EQ(static_cast<unsigned char>(body[matrixAt]), 22u);
  Bytes matrix21 = body;
  matrix21[matrixAt] = 21;
  // Removing one byte as the length drops to 21 keeps every later field in place, so the matrix
  // length alone is what is wrong.
  matrix21.erase(matrixAt + 1, 1);
  Bytes matrix0 = body;
  matrix0[matrixAt] = 0;
  matrix0.erase(matrixAt + 1, 22);
  Bytes firstTextLong = body;
  // Offset 3 is the length byte of the first counted text, right after the 3-byte magic; 255 makes
  // it run past the end of the file.
  firstTextLong[3] = static_cast<char>(255);
  Bytes lastTextLong = body;
  const std::size_t lastTextAt = OffsetOf(good, FieldNamed("JakiStan"));
  ++lastTextLong[lastTextAt];  // one byte more than it has
  const QStringList damaged{"beep", "error:Uszkodzony plik konfiguracji"};
  ExpectEachRefused({
      {"cut after the magic", WithCheckByte(body.substr(0, 4)), damaged},
      {"cut inside a text", WithCheckByte(body.substr(0, 20)), damaged},
      {"cut inside the matrix", WithCheckByte(body.substr(0, matrixAt + 10)), damaged},
      {"cut before the last flag byte", WithCheckByte(body.substr(0, body.size() - 1)), damaged},
      {"cut inside the limits", WithCheckByte(body.substr(0, body.size() - 7)), damaged},
      {"matrix of 21 bytes", WithCheckByte(matrix21), damaged},
      {"matrix of no bytes", WithCheckByte(matrix0), damaged},
      {"first text runs past the end", WithCheckByte(firstTextLong), damaged},
      {"last text runs into the limits", WithCheckByte(lastTextLong), damaged},
  });
}

// The file is never created. startsWith is used because the system's reason follows the newline
// and is not fixed.
TEST_F(ConfigFileLoad, FileThatCannotBeOpenedIsReported) {
  const auto before = Picture();
  const QString path = PathOf(QStringLiteral("nothing-here.akf"));
  LoadFrom(path);
  ASSERT_EQ(presenter.sequence().size(), 3);
  EXPECT_EQ(presenter.sequence()[1], QStringLiteral("beep"));
  EXPECT_TRUE(presenter.sequence()[2].startsWith(
      QStringLiteral("error:Nie można otworzyć pliku %1\n").arg(QDir::toNativeSeparators(path))));
  EXPECT_EQ(Picture(), before);
  // A failed open must leave the shared ImageFile closed.
  EXPECT_FALSE(ImageFile.isOpen());
}

TEST_F(ConfigFileLoad, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  // MakeNoRegularFiles creates entries that are not regular files. Each must be refused with the
  // same fixed reason and must change nothing.
  const auto odd = test::MakeNoRegularFiles(QDir(files.path()), QStringLiteral("akf"));
  ASSERT_FALSE(odd.empty());
  for (const auto& c : odd) {
    SCOPED_TRACE(c.what);
    const auto before = Picture();
    presenter.clear();
    LoadFrom(c.path);
    EXPECT_EQ(presenter.sequence(),
              (QStringList{"open-dialog", "beep",
                           QStringLiteral("error:Nie można otworzyć pliku %1\nto nie jest zwykły plik")
                               .arg(QDir::toNativeSeparators(c.path))}));
    EXPECT_EQ(Picture(), before);
    EXPECT_FALSE(ImageFile.isOpen());
  }
  // A link to a regular file is that file.
  const QString good = PathOf(QStringLiteral("good.akf"));
  const QString link = PathOf(QStringLiteral("good-link.akf"));
  WriteWithField(good, "Edit_T3n", Bytes("przez link"));
  ASSERT_TRUE(QFile::link(good, link));
  presenter.clear();
  LoadFrom(link);
  EXPECT_EQ(presenter.boxes(), QStringList{QStringLiteral("Odczytano plik konfiguracji")});
  EXPECT_EQ(main().Edit_T3n->Text(), QStringLiteral("przez link"));
}

TEST_F(ConfigFileLoad, AFileThatReadsShorterThanItsSizeIsNamedInTheRefusal) {
  // A kernel attribute file says 4096 bytes and gives a few.
  const QString path = QStringLiteral("/sys/kernel/profiling");
  // The test runs only where this file exists and reports a size of 4096.
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 4096) GTEST_SKIP() << "no such file here";
  const auto before = Picture();
  LoadFrom(path);
  EXPECT_EQ(presenter.sequence(),
            (QStringList{"open-dialog", "beep",
                         QStringLiteral("error:Nie można odczytać pliku %1\nplik jest krótszy niż jego rozmiar").arg(path)}));
  EXPECT_EQ(Picture(), before);
  EXPECT_FALSE(ImageFile.isOpen());
}

TEST_F(ConfigFileLoad, AFileThatChangesBetweenItsOpenAndItsReadIsRefused) {
  // Rewritten in place, as a download still under way or a program saving
  // over it would: each new content passes the check whole, so only a read
  // at the size the caller took at the open can refuse it.
  const Bytes opened = WithCheckByte("afw" + Bytes(300, '\x21'));
  const struct {
    const char* what;
    Bytes then;
    QString reason;
  } cases[] = {
      {"grown", WithCheckByte("afw" + Bytes(600, '\x42')), QStringLiteral("plik urósł w trakcie odczytu")},
      {"shrunk", WithCheckByte("afw" + Bytes(100, '\x42')), QStringLiteral("plik jest krótszy niż jego rozmiar")},
  };
  const QString path = PathOf(QStringLiteral("changing.afw"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // OpenImageFile records ImageFileSize at open time. The file is then rewritten at a different
    // size, and ReadAndCheckFile must notice the difference when it reads.
    WriteBytes(path, opened);
    QString reason;
    ASSERT_TRUE(OpenImageFile(path, reason)) << reason.toStdString();
    EXPECT_EQ(ImageFileSize, static_cast<qint64>(opened.size()));
    WriteBytes(path, c.then);
    presenter.clear();
    EXPECT_FALSE(main().ReadAndCheckFile(QStringLiteral("afw")));
    EXPECT_EQ(presenter.sequence(),
              (QStringList{"beep", QStringLiteral("error:Nie można odczytać pliku %1\n%2").arg(path, c.reason)}));
    EXPECT_FALSE(ImageFile.isOpen());
  }
}

TEST_F(ConfigFileLoad, CheckReadsAFirmwareFileWholeAndClosesIt) {
  const QString path = PathOf(QStringLiteral("f.afw"));
  // A firmware file of 4004 bytes plus a check byte, with the "afw" magic.
  const Bytes firmware = WithCheckByte("afw" + Bytes(1000, '\x11') + Bytes(3000, '\xee'));
  WriteBytes(path, firmware);
  QString reason;
  ASSERT_TRUE(OpenImageFile(path, reason)) << reason.toStdString();
  EXPECT_EQ(ImageFileSize, static_cast<qint64>(firmware.size()));
  EXPECT_TRUE(main().ReadAndCheckFile(QStringLiteral("afw")));
  EXPECT_FALSE(ImageFile.isOpen());
  // ImageBytes(n) returns the bytes that were read, so the read file must equal the written one
  // byte for byte.
  EXPECT_EQ(ImageBytes(firmware.size()), firmware);
  EXPECT_TRUE(presenter.log().empty());
}

}  // namespace
}  // namespace alvo
