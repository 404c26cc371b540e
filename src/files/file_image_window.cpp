// The configuration file's image gathered from the main window's controls
// and put back into them, field by field in file order.
#include <stdexcept>

#include "app/main_window.h"
#include "config/smsc_presets.h"
#include "files/config_file.h"
#include "platform/ansi.h"

namespace alvo {

namespace {

// The controls of one field: the edit or list, or the boxes of a flag byte.
struct TFieldControls {
  TEdit* edit = nullptr;
  TComboBox* list = nullptr;
  std::array<TCheckBox*, kFlagBits> boxes{};
};

template <class T>
T* Named(const TMain& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) throw std::logic_error(std::string("no control for the file field ") + name);
  return control;
}

// Looked up before anything is read or set, so a missing control cannot leave
// a load half-applied.
std::array<TFieldControls, kConfigFileFields> FieldControls(const TMain& window) {
  std::array<TFieldControls, kConfigFileFields> controls{};
  for (std::size_t i = 0; i < kConfigFileFields; ++i) {
    const TFileField& field = ConfigFileFields[i];
    switch (field.kind) {
      case TFileFieldKind::fkCountedText:
      case TFileFieldKind::fkNumber: controls[i].edit = Named<TEdit>(window, field.name); break;
      case TFileFieldKind::fkItemIndex: controls[i].list = Named<TComboBox>(window, field.name); break;
      case TFileFieldKind::fkFlags:
        for (std::size_t b = 0; b < kFlagBits; ++b)
          if (field.bits[b]) controls[i].boxes[b] = Named<TCheckBox>(window, field.bits[b]);
        break;
      case TFileFieldKind::fkMagic:
      case TFileFieldKind::fkNotifyMatrix:
      case TFileFieldKind::fkFileLimit: break;
    }
  }
  return controls;
}

constexpr std::uint8_t BitOf(std::size_t fromBit7) { return static_cast<std::uint8_t>(0x80u >> fromBit7); }

// An edit shows a loaded text up to its first zero byte.
QString ShownText(const Bytes& text) { return FromAnsi(text.substr(0, text.find('\0'))); }

}  // namespace

std::uint16_t TMain::BuildFileImage() {
  const auto controls = FieldControls(*this);
  TConfigFileImage image;
  for (std::size_t i = 0; i < kConfigFileFields; ++i) {
    const TFileField& field = ConfigFileFields[i];
    const TFieldControls& c = controls[i];
    TFileFieldValue& value = image.fields[i];
    switch (field.kind) {
      case TFileFieldKind::fkMagic: value.text = Bytes(kConfigMagic); break;
      case TFileFieldKind::fkCountedText: value.text = ToAnsi(c.edit->Text()); break;
      case TFileFieldKind::fkNotifyMatrix: value.text = EncodeNotifyMatrix(); break;
      // An emptied field raises the conversion error here, before any file is touched.
      case TFileFieldKind::fkNumber: value.byte = static_cast<std::uint8_t>(StrToInt(c.edit->Text()) & 0xFF); break;
      case TFileFieldKind::fkFlags:
        for (std::size_t b = 0; b < kFlagBits; ++b)
          if (c.boxes[b] && c.boxes[b]->Checked()) value.byte |= BitOf(b);
        break;
      case TFileFieldKind::fkItemIndex:
        value.byte = c.list->ItemIndex() < 0 ? 255 : static_cast<std::uint8_t>(c.list->ItemIndex() & 0xFF);
        break;
      case TFileFieldKind::fkFileLimit: value.byte = LimitByte(Limits, LimitTable[field.limit]); break;
    }
  }
  const Bytes bytes = BuildConfigFileImage(image);
  std::copy(bytes.begin(), bytes.end(), ImageBuffer.begin());
  return static_cast<std::uint16_t>(bytes.size());
}

bool TMain::ApplyFileImage(std::size_t size) {
  const std::optional<TConfigFileImage> image = ParseConfigFileImage(ImageBytes(size));
  if (!image) return false;
  const auto controls = FieldControls(*this);
  // Each setter fires its control's event only on a real change; the load
  // paints no colour of its own.
  for (std::size_t i = 0; i < kConfigFileFields; ++i) {
    const TFileField& field = ConfigFileFields[i];
    const TFieldControls& c = controls[i];
    const TFileFieldValue& value = image->fields[i];
    switch (field.kind) {
      case TFileFieldKind::fkMagic: break;
      case TFileFieldKind::fkCountedText:
        c.edit->SetText(ShownText(value.text));
        // The operator list follows the loaded number: its exact 12 characters, or "inny".
        if (c.edit == Edit_operator) Combo_operator->SetItemIndex(PresetOfSmscNumber(value.text));
        break;
      case TFileFieldKind::fkNotifyMatrix: DecodeNotifyMatrix(value.text); break;
      case TFileFieldKind::fkNumber: c.edit->SetText(QString::number(value.byte)); break;
      case TFileFieldKind::fkFlags:
        for (std::size_t b = 0; b < kFlagBits; ++b)
          if (c.boxes[b]) c.boxes[b]->SetChecked((value.byte & BitOf(b)) != 0);
        break;
      case TFileFieldKind::fkItemIndex: {
        const int index = value.byte < c.list->count() ? value.byte : -1;
        // An unchanged index is left alone, so a list with no choice keeps its text.
        if (c.list->ItemIndex() != index) c.list->SetItemIndex(index);
        break;
      }
      case TFileFieldKind::fkFileLimit: LimitByte(Limits, LimitTable[field.limit]) = value.byte; break;
    }
  }
  ShowAllLimits();
  return true;
}

}  // namespace alvo
