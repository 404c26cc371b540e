#pragma once
// The whole program with a folder for configuration files, the dialogs
// answered by the recording presenter, and a picture of every configuration
// control to compare before and after.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "app/program_fixture.h"
#include "files/config_file.h"
#include "platform/ansi.h"

namespace alvo::test {

class ConfigFileTest : public ProgramTest {
 protected:
  QString PathOf(const QString& name) const { return files.filePath(name); }

  // Saves or loads through a toolbar button, the dialog answered with `path`.
  void SaveTo(const QString& path) {
    presenter.fileAnswers.push_back(path);
    Click(main().SpeedButton1);
  }
  void LoadFrom(const QString& path) {
    presenter.fileAnswers.push_back(path);
    Click(main().SpeedButton2);
  }

  static Bytes ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "cannot read " << path.toStdString();
      return {};
    }
    const QByteArray all = f.readAll();
    return Bytes(all.constData(), static_cast<std::size_t>(all.size()));
  }
  static void WriteBytes(const QString& path, const Bytes& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }

  // The image of the window as it stands, parsed.
  TConfigFileImage CurrentImage() {
    const std::uint16_t size = main().BuildFileImage();
    auto image = ParseConfigFileImage(ImageBytes(size));
    EXPECT_TRUE(image.has_value());
    return image.value_or(TConfigFileImage{});
  }
  static std::size_t FieldNamed(const char* name) {
    for (std::size_t i = 0; i < kConfigFileFields; ++i)
      if (std::string_view(ConfigFileFields[i].name) == name) return i;
    ADD_FAILURE() << "no file field " << name;
    return 0;
  }
  // Where a field starts in a well-formed file, following the length bytes.
  static std::size_t OffsetOf(const Bytes& file, std::size_t row) {
    std::size_t pos = kMagicSize;
    for (std::size_t i = 1; i < row; ++i) {
      const bool counted = ConfigFileFields[i].kind == TFileFieldKind::fkCountedText ||
                           ConfigFileFields[i].kind == TFileFieldKind::fkNotifyMatrix;
      pos += counted ? 1 + static_cast<std::uint8_t>(file.at(pos)) : 1;
    }
    return pos;
  }
  // A file of the window's configuration with one field changed, as a hand-made file would be.
  void WriteWithField(const QString& path, const char* field, const Bytes& text) {
    TConfigFileImage image = CurrentImage();
    image.fields[FieldNamed(field)].text = text;
    WriteBytes(path, BuildConfigFileImage(image));
  }
  void WriteWithField(const QString& path, const char* field, std::uint8_t byte) {
    TConfigFileImage image = CurrentImage();
    image.fields[FieldNamed(field)].byte = byte;
    WriteBytes(path, BuildConfigFileImage(image));
  }

  // Every edit, check box and list by name: what it shows, whether it is
  // enabled and, unless left out, its colour; and the 13 limit bytes.
  std::map<QString, QString> Picture(bool withColours = true) {
    std::map<QString, QString> picture;
    const auto colour = [withColours](TColor c) { return withColours ? QString::number(c, 16) : QString(); };
    for (QWidget* w : main().findChildren<QWidget*>()) {
      QString state;
      if (auto* e = dynamic_cast<TEdit*>(w))
        state = e->Text() + u'|' + colour(e->Color());
      else if (auto* b = dynamic_cast<TCheckBox*>(w))
        state = QString::number(b->Checked()) + u'|' + colour(b->Color());
      else if (auto* c = dynamic_cast<TComboBox*>(w))
        state = QString::number(c->ItemIndex()) + u'|' + c->Text() + u'|' + colour(c->Color());
      else
        continue;
      picture[w->objectName()] = state + u'|' + QString::number(w->isEnabled());
    }
    const Bytes limits = main().EncodeLimitsBlock();
    picture[QStringLiteral("limit bytes")] = QString::fromLatin1(QByteArray(limits.data(), 13).toHex());
    return picture;
  }

  // A configuration in which every field differs from the start-up window's.
  void FillEveryControl(int variant = 1) {
    TMain& m = main();
    for (std::size_t i = 0; i < kConfigFileFields; ++i) {
      const TFileField& field = ConfigFileFields[i];
      const QString name = QString::fromLatin1(field.name);
      if (field.kind == TFileFieldKind::fkCountedText) {
        auto* edit = m.findChild<TEdit*>(name);
        ASSERT_TRUE(edit) << field.name;
        // As long as the edit takes, with Polish letters where free text is allowed.
        const QString text = variant == 1 ? QStringLiteral("%1 żółć ĄĘ").arg(i) : QStringLiteral("v%1").arg(i);
        edit->SetText(edit->MaxLength() >= 15 ? text.left(edit->MaxLength()) : QString::number(1000 + i * variant));
      } else if (field.kind == TFileFieldKind::fkNumber) {
        m.findChild<TEdit*>(name)->SetText(QString::number((i * 7 * variant) % 100));
      } else if (field.kind == TFileFieldKind::fkItemIndex) {
        m.findChild<TComboBox*>(name)->SetItemIndex(static_cast<int>((i + variant) % 9));
      }
    }
    m.Edit_operator->SetText(variant == 1 ? QStringLiteral("+48790998250") : QStringLiteral("+4812345"));
    m.Combo_operator->SetItemIndex(variant == 1 ? 3 : 4);
    // Ticks that differ from byte to byte and telephone to telephone.
    Bytes matrix;
    for (int b = 0; b < TMain::kNotifyBytes; ++b) matrix.push_back(static_cast<char>((b * 37 + 11) * variant));
    m.DecodeNotifyMatrix(matrix);
    int k = 0;
    for (const TFileField& field : ConfigFileFields)
      if (field.kind == TFileFieldKind::fkFlags)
        for (const char* box : field.bits)
          if (box) m.findChild<TCheckBox*>(QString::fromLatin1(box))->SetChecked((k++ + variant) % 3 != 0);
    for (const TLimitInfo& info : LimitTable)
      LimitByte(m.Limits, info) = static_cast<std::uint8_t>(17 * variant + 19 * (&info - LimitTable.data()));
    m.ShowAllLimits();
  }

  QTemporaryDir files;
};

}  // namespace alvo::test
