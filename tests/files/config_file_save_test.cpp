// Saving the configuration: the bytes the window's controls give, the
// dialog, and saves that fail without harming the file they would replace.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFileDialog>
#include <QLineEdit>
#include <cerrno>
#include <cstring>

#include "config_file_fixture.h"
#include "files/image_file.h"
#include "support/shipped_unit.h"

namespace alvo {
namespace {

using test::ConfigFileTest;

// Only the shared fixture; every save test uses the helpers of ConfigFileTest.
class ConfigFileSave : public ConfigFileTest {};

// Prepends the text's length as a single byte, the counted-text form used by the file.
Bytes Counted(const Bytes& text) { return static_cast<char>(text.size()) + text; }

TEST_F(ConfigFileSave, StartUpWindowGivesTheFileTheLayoutDescribes) {
  const QString path = PathOf(QStringLiteral("start.akf"));
  SaveTo(path);
  // The access code and the SIM PIN, both the build's default.
  Bytes expected = "akf" + Counted(test::DefaultCode()) + Counted(test::DefaultCode()) + Counted("+48501200777");
  // 22 empty counted texts, each a single zero length byte.
  expected += Bytes(4 + 5 + 5 + 4 + 4, '\0');                       // telephones 1-4, input texts, output words
  // The matrix length byte 22, followed by 22 zero bytes.
  expected += Counted(Bytes(22, '\0'));                              // nothing ticked
  expected += BytesOf({5, 5, 5, 5, 0, 0, 24});                       // times, daily limits, test period
  expected += BytesOf({0, 0, 255, 255, 255, 255, 0});                // flags, no thresholds chosen, status flags
  expected += Counted("OK") + Counted("");                           // confirmation and test SMS
  expected += Bytes(4 + 12 + 4, '\0');                               // supply and reading texts, telephones 5-8
  expected += Counted("?");                                          // status keyword
  expected += BytesOf({0, 0, 0, 130, 130, 130, 30, 136, 136, 136, 80, 150, 105});  // TFileLimits
  expected += '\0';                                                  // MiniCaFlags
  // The check byte is computed over every byte before it.
  expected += static_cast<char>(CheckByte(expected));
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(presenter.sequence(), QStringList{"save-dialog"}) << "a successful save shows nothing";
}

// Each box is checked on its own, and every other flag byte must stay zero. So each box owns
// exactly one bit, in one flag byte only.
TEST_F(ConfigFileSave, EachOptionBoxHasItsBitInItsFlagByte) {
  const struct {
    const char* box;
    const char* flagByte;
    int value;
  } cases[] = {
      {"BoxOut1NC", "OutputModeFlags", 0x40},     {"BoxOut2NC", "OutputModeFlags", 0x20},
      {"BoxOut3NC", "OutputModeFlags", 0x10},     {"BoxOut1Mono", "OutputModeFlags", 0x08},
      {"BoxOut2Mono", "OutputModeFlags", 0x04},   {"BoxOut3Mono", "OutputModeFlags", 0x02},
      {"BoxPotw", "OutputModeFlags", 0x01},       {"BoxWyslijStan", "Out4OptionFlags", 0x08},
      {"BoxOut4NC", "Out4OptionFlags", 0x04},     {"BoxOut4Mono", "Out4OptionFlags", 0x02},
      {"BoxAutoTest", "Out4OptionFlags", 0x01},   {"Wilgsend", "StatusContentFlags", 0x20},
      {"T3send", "StatusContentFlags", 0x10},     {"DCsend", "StatusContentFlags", 0x08},
      {"ACsend", "StatusContentFlags", 0x04},     {"T2send", "StatusContentFlags", 0x02},
      {"T1send", "StatusContentFlags", 0x01},     {"BoxCA", "MiniCaFlags", 0x04},
      {"BoxOut1sygn", "MiniCaFlags", 0x02},
  };
  for (const auto& c : cases) {
    auto* box = main().findChild<TCheckBox*>(QString::fromLatin1(c.box));
    ASSERT_TRUE(box) << c.box;
    box->SetChecked(true);
    const TConfigFileImage image = CurrentImage();
    for (const char* flagByte : {"OutputModeFlags", "Out4OptionFlags", "StatusContentFlags", "MiniCaFlags"})
      EXPECT_EQ(image.fields[FieldNamed(flagByte)].byte, std::string_view(flagByte) == c.flagByte ? c.value : 0)
          << c.box << " in " << flagByte;
    // Unchecking the box leaves the next case starting with all flags clear.
    box->SetChecked(false);
  }
}

TEST_F(ConfigFileSave, NumbersAreTheirValueModulo256AndListsTheirIndex) {
  main().Out1Czas->SetText(QStringLiteral("05"));
  main().Edit_LimitSMS->SetText(QStringLiteral("300"));  // longer than typing allows, as a read can leave it
  main().ComboOut3->SetItemIndex(8);
  const TConfigFileImage image = CurrentImage();
  EXPECT_EQ(image.fields[FieldNamed("Out1Czas")].byte, 5);
  // 300 % 256 = 44: only the low byte of the number is saved.
  EXPECT_EQ(image.fields[FieldNamed("Edit_LimitSMS")].byte, 300 % 256);
  EXPECT_EQ(image.fields[FieldNamed("ComboOut3")].byte, 8);
  EXPECT_EQ(image.fields[FieldNamed("ComboOut1")].byte, 255) << "no item chosen";
}

TEST_F(ConfigFileSave, LimitBytesAreSavedNotTheirTexts) {
  main().Limits.HumidityMax = 200;
  main().Limits.T2Correction = 128;  // shows +0,0 like 0
  const TConfigFileImage image = CurrentImage();
  EXPECT_EQ(image.fields[FieldNamed("HumidityMax")].byte, 200);
  EXPECT_EQ(image.fields[FieldNamed("T2Correction")].byte, 128);
  // Building the image writes the Limits values without rendering them, so the edit still shows
  // its earlier text.
  EXPECT_EQ(main().Edit_WMax->Text(), QStringLiteral("80")) << "a save renders nothing";
}

TEST_F(ConfigFileSave, PolishLettersAreSavedInWindows1250) {
  main().Edit_IN1A->SetText(QStringLiteral("Zażółć gęślą jaźń"));
  EXPECT_EQ(CurrentImage().fields[FieldNamed("Edit_IN1A")].text,
            BytesOf({'Z', 'a', 0xBF, 0xF3, 0xB3, 0xE6, ' ', 'g', 0xEA, 0x9C, 'l', 0xB9, ' ', 'j', 'a', 0x9F, 0xF1}));
}

TEST_F(ConfigFileSave, DialogStartsAtHomeAndAddsTheSuffix) {
  SaveTo(PathOf(QStringLiteral("a.akf")));
  ASSERT_EQ(presenter.log().size(), 1u);
  const FileDialogRequest& request = presenter.log()[0].request;
  EXPECT_EQ(request.filter, QStringLiteral("Plik konfiguracji ALVO|*.akf"));
  EXPECT_EQ(request.initialDir, QDir::homePath());
  // The save dialog asks for the "akf" suffix, where the load dialog asks for none.
  EXPECT_EQ(request.defaultExt, QStringLiteral("akf"));
}

TEST_F(ConfigFileSave, NameTypedWithoutExtensionGetsAkfInTheDesktopDialog) {
  // With no presenter the real QFileDialog opens offscreen. The callback types a name without a
  // suffix and presses Return.
  SetPresenter(nullptr);  // the real file dialog, offscreen
  bool typed = false;
  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    // Anything other than a file dialog with a name field is closed, so the test cannot block.
    // typed then stays false and the assertion below fails.
    if (!name) {
      modal->close();
      return;
    }
    name->setText(PathOf(QStringLiteral("typed")));
    typed = true;
    QTest::keyClick(name, Qt::Key_Return);
  });
  Click(main().SpeedButton1);
  // The fake presenter is restored before the assertions, so a failing assertion does not leave
  // the real dialogs in place.
  SetPresenter(&presenter);
  ASSERT_TRUE(typed) << "the save dialog is a QFileDialog with a name field";
  EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("typed.akf"))), Bytes(ImageBytes(main().BuildFileImage())));
}

TEST_F(ConfigFileSave, MenuItemSavesLikeTheToolbarButton) {
  const QString path = PathOf(QStringLiteral("menu.akf"));
  presenter.fileAnswers.push_back(path);
  main().Zapis1->trigger();
  EXPECT_EQ(ReadBytes(path), Bytes(ImageBytes(main().BuildFileImage())));
}

TEST_F(ConfigFileSave, CancelledDialogWritesAndShowsNothing) {
  // Nothing is queued in fileAnswers, so the fake dialog cancels, and the folder must stay empty.
  Click(main().SpeedButton1);  // no answer: cancel
  EXPECT_EQ(presenter.sequence(), QStringList{"save-dialog"});
  EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(ConfigFileSave, ExistingFileIsReplacedWithoutAQuestion) {
  const QString path = PathOf(QStringLiteral("old.akf"));
  // An old file of 5000 bytes, larger than the image, so leftover old bytes after the new content
  // would show.
  WriteBytes(path, Bytes(5000, 'x'));
  SaveTo(path);
  EXPECT_EQ(ReadBytes(path), Bytes(ImageBytes(main().BuildFileImage())));
  EXPECT_EQ(presenter.sequence(), QStringList{"save-dialog"});
}

TEST_F(ConfigFileSave, NumberFieldLeftEmptyStopsTheSaveBeforeTheDialog) {
  main().Out2Czas->SetText(QString());
  presenter.fileAnswers.push_back(PathOf(QStringLiteral("never.akf")));
  Click(main().SpeedButton1);
  // The program-wide handler reports every conversion failure in these words.
  EXPECT_EQ(presenter.sequence(), (QStringList{"beep", "plain:Port COM niedostępny"}));
  EXPECT_EQ(presenter.fileAnswers.size(), 1u) << "the dialog did not open";
  EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(ConfigFileSave, FolderThatDoesNotExistIsReportedWithTheFileAndTheReason) {
  const QString path = PathOf(QStringLiteral("missing/x.akf"));
  SaveTo(path);
  // The reason after the newline comes from the system; the check is only that something follows
  // the name.
  const QString box = QStringLiteral("error:Nie można zapisać pliku %1\n").arg(QDir::toNativeSeparators(path));
  ASSERT_EQ(presenter.sequence().size(), 3);
  EXPECT_EQ(presenter.sequence().mid(0, 2), (QStringList{"save-dialog", "beep"}));
  EXPECT_TRUE(presenter.sequence()[2].startsWith(box)) << presenter.sequence()[2].toStdString();
  EXPECT_GT(presenter.sequence()[2].size(), box.size()) << "the reason follows the name";
  EXPECT_TRUE(QDir(files.path()).isEmpty());
}

// A tmpfs small enough to fill, mounted for one test.
class TinyDisk {
 public:
  // Mounting a tmpfs with size=64k over dir; error_ keeps the strerror text for the skip message.
  explicit TinyDisk(const QString& dir) : dir_(dir.toLocal8Bit()) {
    if (::mount("tmpfs", dir_.constData(), "tmpfs", 0, "size=64k") == 0)
      mounted_ = true;
    else
      error_ = std::strerror(errno);
  }
  ~TinyDisk() {
    // MNT_DETACH unmounts the filesystem even if something still holds it open.
    if (mounted_) ::umount2(dir_.constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  QByteArray dir_;
  bool mounted_ = false;
  std::string error_;
};

TEST_F(ConfigFileSave, FullDiskLeavesTheExistingFileAsItWas) {
  const QString dir = PathOf(QStringLiteral("disk"));
  ASSERT_TRUE(QDir().mkpath(dir));
  TinyDisk disk(dir);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (" << disk.error() << "); needs root";

  const QString path = dir + QStringLiteral("/config.akf");
  const Bytes old = "the old contents 1";
  WriteBytes(path, old);
  {
    // Unbuffered 4096-byte writes continue until one falls short, which leaves the tmpfs full.
    QFile filler(dir + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
  }
  FillEveryControl();  // an image of over a kilobyte, more than a page
  SaveTo(path);

  // The failed save must leave the old file byte for byte as it was.
  EXPECT_EQ(ReadBytes(path), old);
  ASSERT_EQ(presenter.sequence().size(), 3);
  EXPECT_EQ(presenter.sequence()[1], QStringLiteral("beep"));
  EXPECT_TRUE(presenter.sequence()[2].startsWith(
      QStringLiteral("error:Nie można zapisać pliku %1\n").arg(QDir::toNativeSeparators(path))));
  // Only the two files written here may remain, so no temporary file is left behind.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).join(u' '), QStringLiteral("config.akf filler"))
      << "no temporary file left behind";
}

// A folder in which files can be created but none renamed or removed, so
// that the final rename of a save fails.
class AppendOnlyFolder {
 public:
  // Reads the folder's current attribute flags and adds FS_APPEND_FL. The destructor writes the
  // original flags back so the folder can be removed afterwards.
  explicit AppendOnlyFolder(const QString& dir) : fd_(::open(dir.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY)) {
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      int appendOnly = flags_ | FS_APPEND_FL;
      set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &appendOnly) == 0;
    }
    if (!set_) error_ = std::strerror(errno);
  }
  ~AppendOnlyFolder() {
    if (set_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool set() const { return set_; }
  const std::string& error() const { return error_; }

 private:
  int fd_;
  int flags_ = 0;
  bool set_ = false;
  std::string error_;
};

TEST_F(ConfigFileSave, FailedFinalRenameLeavesTheExistingFileAsItWas) {
  const QString dir = PathOf(QStringLiteral("append-only"));
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString path = dir + QStringLiteral("/config.akf");
  const Bytes old = "the old contents 2";
  // The old file is written before the flag is set, since afterwards no file in the folder could
  // be replaced.
  WriteBytes(path, old);
  AppendOnlyFolder folder(dir);
  if (!folder.set()) GTEST_SKIP() << "cannot make a folder append-only here (" << folder.error() << ")";
  SaveTo(path);
  EXPECT_EQ(ReadBytes(path), old);
  ASSERT_EQ(presenter.sequence().size(), 3);
  EXPECT_EQ(presenter.sequence()[1], QStringLiteral("beep"));
  EXPECT_TRUE(presenter.sequence()[2].startsWith(
      QStringLiteral("error:Nie można zapisać pliku %1\n").arg(QDir::toNativeSeparators(path))))
      << presenter.sequence()[2].toStdString();
}

TEST(WholeWrite, DeviceThatIsFullFailsWithItsReason) {
  QFile full(QStringLiteral("/dev/full"));
  // Every write to /dev/full fails with ENOSPC, so WriteWhole must return false and give a reason.
  if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) GTEST_SKIP() << "no /dev/full here";
  QString reason;
  EXPECT_FALSE(WriteWhole(full, Bytes(200, 'x'), reason));
  EXPECT_FALSE(reason.isEmpty());
}

}  // namespace
}  // namespace alvo
