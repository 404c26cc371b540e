/*
 * Builds the block table at compile time. Each text row comes from kTextRows with its single edit,
 * and positions 25, 26 and 39 get the matrix, options and limits rows, which fills all 50
 * positions. Every row's read and write commands are derived from its position. The lookups map a
 * command back to its row and find a row's control by name.
 */
#include "config/config_blocks.h"

#include "config/notify_matrix.h"
#include "config/sync_colours.h"

namespace alvo {

namespace {

using CK = TControlKind;
using BE = TBlockEncoding;

// Both are WriteWait values, the ticks each try of a row's write waits.
constexpr std::uint16_t kShortWait = 10;
constexpr std::uint16_t kLongWait = 60;  // the alarm and status texts

// One text row: its 1-based table position, its only control and its write wait.
struct TTextRow {
  int position;
  TBlockControl edit;
  std::uint16_t writeWait;
};

constexpr TBlockControl Edit(const char* name, TColor colour) { return {name, CK::ckEdit, colour}; }

// The 47 text blocks in table order.
constexpr TTextRow kTextRows[] = {
    {1, Edit("Edit_pin", clSyncNumber), kShortWait},
    {2, Edit("Edit_operator", clSyncNumber), kShortWait},
    {3, Edit("Edit_Tel1", clSyncNumber), kShortWait},
    {4, Edit("Edit_Tel2", clSyncNumber), kShortWait},
    {5, Edit("Edit_Tel3", clSyncNumber), kShortWait},
    {6, Edit("Edit_Tel4", clSyncNumber), kShortWait},
    {7, Edit("Edit_IN1N", clSyncNormal), kLongWait},
    {8, Edit("Edit_IN2N", clSyncNormal), kLongWait},
    {9, Edit("Edit_IN3N", clSyncNormal), kLongWait},
    {10, Edit("Edit_IN4N", clSyncNormal), kLongWait},
    {11, Edit("Edit_IN5N", clSyncNormal), kLongWait},
    {12, Edit("Edit_IN1A", clSyncAlarm), kLongWait},
    {13, Edit("Edit_IN2A", clSyncAlarm), kLongWait},
    {14, Edit("Edit_IN3A", clSyncAlarm), kLongWait},
    {15, Edit("Edit_IN4A", clSyncAlarm), kLongWait},
    {16, Edit("Edit_IN5A", clSyncAlarm), kLongWait},
    {17, Edit("Edit_Out1zal", clSyncAlarm), kShortWait},
    {18, Edit("Edit_Out2zal", clSyncAlarm), kShortWait},
    {19, Edit("Edit_Out1wyl", clSyncNormal), kShortWait},
    {20, Edit("Edit_Out2wyl", clSyncNormal), kShortWait},
    {21, Edit("Edit_OUT3Zal", clSyncAlarm), kShortWait},
    {22, Edit("Edit_Out3Wyl", clSyncNormal), kShortWait},
    {23, Edit("Edit_OUT4Zal", clSyncAlarm), kShortWait},
    {24, Edit("Edit_Out4Wyl", clSyncNormal), kShortWait},
    {27, Edit("EditPotw", clWindow), kShortWait},
    {28, Edit("EditAutotest", clWindow), kShortWait},
    {29, Edit("Edit_ACa", clSyncAlarm), kLongWait},
    {30, Edit("Edit_ACn", clSyncNormal), kLongWait},
    {31, Edit("Edit_DCa", clSyncAlarm), kLongWait},
    {32, Edit("Edit_DCn", clSyncNormal), kLongWait},
    {33, Edit("Edit_T1a", clSyncAlarm), kLongWait},
    {34, Edit("Edit_T1ok", clSyncNormal), kLongWait},
    {35, Edit("Edit_T1n", clSkyBlue), kLongWait},
    {36, Edit("Edit_T2a", clSyncAlarm), kLongWait},
    {37, Edit("Edit_T2ok", clSyncNormal), kLongWait},
    {38, Edit("Edit_T2n", clSkyBlue), kLongWait},
    {40, Edit("Edit_Tel5", clSyncNumber), kShortWait},
    {41, Edit("Edit_Tel6", clSyncNumber), kShortWait},
    {42, Edit("Edit_Tel7", clSyncNumber), kShortWait},
    {43, Edit("Edit_Tel8", clSyncNumber), kShortWait},
    {44, Edit("JakiStan", clWindow), kShortWait},
    {45, Edit("Edit_Wa", clSyncAlarm), kLongWait},
    {46, Edit("Edit_Wok", clSyncNormal), kLongWait},
    {47, Edit("Edit_Wn", clSkyBlue), kLongWait},
    {48, Edit("Edit_T3a", clSyncAlarm), kLongWait},
    {49, Edit("Edit_T3ok", clSyncNormal), kLongWait},
    {50, Edit("Edit_T3n", clSkyBlue), kLongWait},
};

// Block 2's read also selects the operator whose SMS centre it carries.
constexpr int kSmsCentrePosition = 2;

// The 176 matrix boxes, byte by byte and telephone 1 first, named by their source.
struct TBoxName {
  // A name is "Box", the source's namePart, 'T' or 'S', one digit and a terminating zero taken
  // from this zero fill, so a namePart may have at most 6 characters.
  char text[12] = {};
};

// Names are laid out byte-major, at index byte * kMatrixTelephones + (n - 1). Byte 3 and telephone
// 2 give "Box" + kAlarmSources[1].namePart + "S2": byte / 2 picks the source, and an odd byte
// picks 'S'. The single digit '0' + n fits telephones 1 to 9 only.
constexpr std::array<TBoxName, kNotifyMatrixBytes * kMatrixTelephones> MatrixBoxNames() {
  std::array<TBoxName, kNotifyMatrixBytes * kMatrixTelephones> names{};
  std::size_t i = 0;
  for (std::size_t byte = 0; byte < kNotifyMatrixBytes; ++byte)
    for (int n = 1; n <= kMatrixTelephones; ++n) {
      char* out = names[i++].text;
      for (const char* s = "Box"; *s;) *out++ = *s++;
      for (const char* s = kAlarmSources[byte / 2].namePart; *s;) *out++ = *s++;
      *out++ = byte % 2 == 0 ? 'T' : 'S';
      *out = static_cast<char>('0' + n);
    }
  return names;
}
// The controls built below keep pointers into these text arrays, so this table must live as long
// as the program does.
constexpr auto kMatrixBoxNames = MatrixBoxNames();

constexpr std::array<TBlockControl, kMatrixBoxNames.size()> MatrixControls() {
  std::array<TBlockControl, kMatrixBoxNames.size()> controls{};
  for (std::size_t i = 0; i < controls.size(); ++i) controls[i] = {kMatrixBoxNames[i].text, CK::ckCheckBox, clWindow};
  return controls;
}
constexpr auto kMatrixControls = MatrixControls();

// A box whose sync colour is clWindow is painted back to the plain window colour.
constexpr TBlockControl Box(const char* name) { return {name, CK::ckCheckBox, clWindow}; }

// The order in which an acknowledged write paints them; a read paints in an
// order of its own (kOptionsReadPaintOrder).
constexpr TBlockControl kOptionsControls[] = {
    Box("BoxOut1NC"),   Box("BoxOut2NC"),   Box("BoxOut3NC"),   Box("BoxOut4NC"),
    Box("BoxOut1Mono"), Box("BoxOut2Mono"), Box("BoxOut3Mono"), Box("BoxOut4Mono"),
    Box("BoxPotw"),     Box("BoxAutoTest"),
    Edit("Out1Czas", clWindow), Edit("Out2Czas", clWindow), Edit("Out3Czas", clWindow), Edit("Out4Czas", clWindow),
    {"ComboOut1", CK::ckComboBox, clWindow}, {"ComboOut2", CK::ckComboBox, clWindow},
    {"ComboOut3", CK::ckComboBox, clWindow}, {"ComboOut4", CK::ckComboBox, clWindow},
    Box("T1send"),      Box("T2send"),      Box("ACsend"),      Box("DCsend"),      Box("T3send"),  Box("Wilgsend"),
    Box("BoxWyslijStan"), Box("BoxCA"),     Box("BoxOut1sygn"),
    Edit("Edit_LimitSMS", clSyncNumber), Edit("Edit_LimitVoice", clSyncNumber),
    Edit("IleTest", clWindow),
};

// These are the limits row's controls, used for name and kind checks. After a sync the limits row
// clears its marks through ClearLimitMarks and does not paint from this list.
constexpr TBlockControl kLimitsControls[] = {
    Edit("Edit_T1Min", clWindow),     Edit("Edit_T1Max", clWindow),     Edit("Edit_T2Min", clWindow),
    Edit("Edit_T2Max", clWindow),     Edit("Edit_T3Min", clWindow),     Edit("Edit_T3Max", clWindow),
    Edit("Edit_T1Korekta", clWindow), Edit("Edit_T2Korekta", clWindow), Edit("Edit_T3Korekta", clWindow),
    Edit("Edit_WMin", clWindow),      Edit("Edit_WMax", clWindow),      Edit("Edit_ACnap", clWindow),
    Edit("Edit_DCnap", clWindow),
};

// Both commands are derived from the position, and PresetList keeps its null default.
constexpr TConfigBlock Row(int position, BE encoding, std::uint16_t wait, std::span<const TBlockControl> controls) {
  return {ReadBlockCommand(position), WriteBlockCommand(position), encoding, wait, controls};
}

constexpr std::array<TConfigBlock, kConfigBlockCount> BuildConfigBlocks() {
  std::array<TConfigBlock, kConfigBlockCount> rows{};
  for (const TTextRow& text : kTextRows) {
    // Positions are 1-based, so position k lands in rows[k - 1].
    TConfigBlock& row = rows[static_cast<std::size_t>(text.position - 1)];
    // The span points at the edit stored in kTextRows, which has static storage, so it stays
    // valid.
    row = Row(text.position, BE::beText, text.writeWait, std::span(&text.edit, 1));
    // Only the row at position 2 also selects from the operator presets.
    if (text.position == kSmsCentrePosition) row.PresetList = "Combo_operator";
  }
  rows[kMatrixBlock - 1] = Row(kMatrixBlock, BE::beNotifyMatrix, kShortWait, kMatrixControls);
  rows[kOptionsBlock - 1] = Row(kOptionsBlock, BE::beOptionsBlock, kShortWait, kOptionsControls);
  rows[kLimitsBlock - 1] = Row(kLimitsBlock, BE::beLimitsBlock, kShortWait, kLimitsControls);
  return rows;
}

}  // namespace

// This defines the extern const array declared in the header, with its value fixed at compile
// time.
constexpr std::array<TConfigBlock, kConfigBlockCount> ConfigBlocks = BuildConfigBlocks();

// BlockOfCommand returns 0 for a command that addresses no block, and that case maps to nullptr.
const TConfigBlock* ConfigBlockOfCommand(std::uint8_t command) {
  const int position = BlockOfCommand(command);
  return position == 0 ? nullptr : &ConfigBlock(position);
}

// Linear search that returns the first control whose name matches exactly.
const TBlockControl* FindBlockControl(const TConfigBlock& block, std::string_view name) {
  for (const TBlockControl& control : block.Controls)
    if (name == control.name) return &control;
  return nullptr;
}

// find returns npos when the payload holds no zero byte, and substr(0, npos) then keeps all of it.
// For example, "ABC\0xy" gives "ABC".
Bytes TextOfReply(const Bytes& payload) { return payload.substr(0, payload.find('\0')); }

}  // namespace alvo
