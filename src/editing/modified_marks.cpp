/*
 * Lists the named controls that take a modified mark, each with a kind that decides which event
 * the binding hooks. Edits, limit displays and threshold lists are marked on change, reply-content
 * boxes on click, and option boxes on focus entry. The notification-matrix boxes are left out of
 * the list: the binding asks MatrixByteMarked about each matrix byte and marks every box of that
 * byte on click.
 */
#include "editing/modified_marks.h"

#include <string_view>

#include "config/notify_matrix.h"

namespace alvo {

namespace {
using MK = TMarkKind;
}  // namespace

// A control missing from this list never turns red when it changes. Each name must be a control in
// the window of the type its kind expects, because the binding looks it up by name and stops the
// program otherwise. mkOptionBox rows turn red as soon as the box takes the focus, even if it is
// never changed. mkLimitDisplay rows turn red when the program rewrites them.
const std::array<TMarkedControl, kNamedMarkCount> MarkedControls = {{
    // SIM PIN and SMS-centre number
    {"Edit_pin", MK::mkEdit},
    {"Edit_operator", MK::mkEdit},
    // telephone numbers
    {"Edit_Tel1", MK::mkEdit},
    {"Edit_Tel2", MK::mkEdit},
    {"Edit_Tel3", MK::mkEdit},
    {"Edit_Tel4", MK::mkEdit},
    {"Edit_Tel5", MK::mkEdit},
    {"Edit_Tel6", MK::mkEdit},
    {"Edit_Tel7", MK::mkEdit},
    {"Edit_Tel8", MK::mkEdit},
    // daily limits
    {"Edit_LimitSMS", MK::mkEdit},
    {"Edit_LimitVoice", MK::mkEdit},
    // input texts
    {"Edit_IN1A", MK::mkEdit},
    {"Edit_IN2A", MK::mkEdit},
    {"Edit_IN3A", MK::mkEdit},
    {"Edit_IN4A", MK::mkEdit},
    {"Edit_IN5A", MK::mkEdit},
    {"Edit_IN1N", MK::mkEdit},
    {"Edit_IN2N", MK::mkEdit},
    {"Edit_IN3N", MK::mkEdit},
    {"Edit_IN4N", MK::mkEdit},
    {"Edit_IN5N", MK::mkEdit},
    // output command words
    {"Edit_Out1zal", MK::mkEdit},
    {"Edit_Out1wyl", MK::mkEdit},
    {"Edit_Out2zal", MK::mkEdit},
    {"Edit_Out2wyl", MK::mkEdit},
    {"Edit_OUT3Zal", MK::mkEdit},
    {"Edit_Out3Wyl", MK::mkEdit},
    {"Edit_OUT4Zal", MK::mkEdit},
    {"Edit_Out4Wyl", MK::mkEdit},
    // output times and test period
    {"Out1Czas", MK::mkEdit},
    {"Out2Czas", MK::mkEdit},
    {"Out3Czas", MK::mkEdit},
    {"Out4Czas", MK::mkEdit},
    {"IleTest", MK::mkEdit},
    // confirmation and test SMS texts, enabled only while their boxes are ticked
    {"EditPotw", MK::mkEdit},
    {"EditAutotest", MK::mkEdit},
    // supply texts
    {"Edit_ACa", MK::mkEdit},
    {"Edit_ACn", MK::mkEdit},
    {"Edit_DCa", MK::mkEdit},
    {"Edit_DCn", MK::mkEdit},
    // reading texts
    {"Edit_T1a", MK::mkEdit},
    {"Edit_T1ok", MK::mkEdit},
    {"Edit_T1n", MK::mkEdit},
    {"Edit_T2a", MK::mkEdit},
    {"Edit_T2ok", MK::mkEdit},
    {"Edit_T2n", MK::mkEdit},
    {"Edit_T3a", MK::mkEdit},
    {"Edit_T3ok", MK::mkEdit},
    {"Edit_T3n", MK::mkEdit},
    {"Edit_Wa", MK::mkEdit},
    {"Edit_Wok", MK::mkEdit},
    {"Edit_Wn", MK::mkEdit},
    // status-query keyword
    {"JakiStan", MK::mkEdit},
    // limit displays
    {"Edit_T1Min", MK::mkLimitDisplay},
    {"Edit_T1Max", MK::mkLimitDisplay},
    {"Edit_T2Min", MK::mkLimitDisplay},
    {"Edit_T2Max", MK::mkLimitDisplay},
    {"Edit_T3Min", MK::mkLimitDisplay},
    {"Edit_T3Max", MK::mkLimitDisplay},
    {"Edit_T1Korekta", MK::mkLimitDisplay},
    {"Edit_T2Korekta", MK::mkLimitDisplay},
    {"Edit_T3Korekta", MK::mkLimitDisplay},
    {"Edit_WMin", MK::mkLimitDisplay},
    {"Edit_WMax", MK::mkLimitDisplay},
    {"Edit_ACnap", MK::mkLimitDisplay},
    {"Edit_DCnap", MK::mkLimitDisplay},
    // threshold lists
    {"ComboOut1", MK::mkThresholdList},
    {"ComboOut2", MK::mkThresholdList},
    {"ComboOut3", MK::mkThresholdList},
    {"ComboOut4", MK::mkThresholdList},
    // contents of the reply to the status query
    {"T1send", MK::mkReplyContentBox},
    {"T2send", MK::mkReplyContentBox},
    {"ACsend", MK::mkReplyContentBox},
    {"DCsend", MK::mkReplyContentBox},
    {"T3send", MK::mkReplyContentBox},
    {"Wilgsend", MK::mkReplyContentBox},
    // option boxes
    {"BoxOut1NC", MK::mkOptionBox},
    {"BoxOut2NC", MK::mkOptionBox},
    {"BoxOut3NC", MK::mkOptionBox},
    {"BoxOut4NC", MK::mkOptionBox},
    {"BoxOut1Mono", MK::mkOptionBox},
    {"BoxOut2Mono", MK::mkOptionBox},
    {"BoxOut3Mono", MK::mkOptionBox},
    {"BoxOut4Mono", MK::mkOptionBox},
    {"BoxPotw", MK::mkOptionBox},
    {"BoxAutoTest", MK::mkOptionBox},
    {"BoxWyslijStan", MK::mkOptionBox},
    {"BoxCA", MK::mkOptionBox},
    {"BoxOut1sygn", MK::mkOptionBox},
}};

// Even bytes are always marked. An odd byte belongs to source byte / 2 and is marked unless that
// source's namePart is "T3" or "W". For example, byte 7 checks source 3, while byte 6 is marked
// without any lookup. Any byte from kNotifyMatrixBytes on is refused first, so the source table is
// only indexed for bytes inside the matrix.
bool MatrixByteMarked(std::size_t byte) {
  if (byte >= kNotifyMatrixBytes) return false;
  if (byte % 2 == 0) return true;
  const std::string_view source = kAlarmSources[byte / 2].namePart;
  return source != "T3" && source != "W";
}

}  // namespace alvo
