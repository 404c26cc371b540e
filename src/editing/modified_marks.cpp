#include "editing/modified_marks.h"

#include <string_view>

#include "config/notify_matrix.h"

namespace alvo {

namespace {
using K = TMarkKind;
}  // namespace

const std::array<TMarkedControl, kNamedMarkCount> MarkedControls = {{
    // SIM PIN and SMS-centre number
    {"Edit_pin", K::mkEdit},
    {"Edit_operator", K::mkEdit},
    // telephone numbers
    {"Edit_Tel1", K::mkEdit},
    {"Edit_Tel2", K::mkEdit},
    {"Edit_Tel3", K::mkEdit},
    {"Edit_Tel4", K::mkEdit},
    {"Edit_Tel5", K::mkEdit},
    {"Edit_Tel6", K::mkEdit},
    {"Edit_Tel7", K::mkEdit},
    {"Edit_Tel8", K::mkEdit},
    // daily limits
    {"Edit_LimitSMS", K::mkEdit},
    {"Edit_LimitVoice", K::mkEdit},
    // input texts
    {"Edit_IN1A", K::mkEdit},
    {"Edit_IN2A", K::mkEdit},
    {"Edit_IN3A", K::mkEdit},
    {"Edit_IN4A", K::mkEdit},
    {"Edit_IN5A", K::mkEdit},
    {"Edit_IN1N", K::mkEdit},
    {"Edit_IN2N", K::mkEdit},
    {"Edit_IN3N", K::mkEdit},
    {"Edit_IN4N", K::mkEdit},
    {"Edit_IN5N", K::mkEdit},
    // output command words
    {"Edit_Out1zal", K::mkEdit},
    {"Edit_Out1wyl", K::mkEdit},
    {"Edit_Out2zal", K::mkEdit},
    {"Edit_Out2wyl", K::mkEdit},
    {"Edit_OUT3Zal", K::mkEdit},
    {"Edit_Out3Wyl", K::mkEdit},
    {"Edit_OUT4Zal", K::mkEdit},
    {"Edit_Out4Wyl", K::mkEdit},
    // output times and test period
    {"Out1Czas", K::mkEdit},
    {"Out2Czas", K::mkEdit},
    {"Out3Czas", K::mkEdit},
    {"Out4Czas", K::mkEdit},
    {"IleTest", K::mkEdit},
    // confirmation and test SMS texts, enabled only while their boxes are ticked
    {"EditPotw", K::mkEdit},
    {"EditAutotest", K::mkEdit},
    // supply texts
    {"Edit_ACa", K::mkEdit},
    {"Edit_ACn", K::mkEdit},
    {"Edit_DCa", K::mkEdit},
    {"Edit_DCn", K::mkEdit},
    // reading texts
    {"Edit_T1a", K::mkEdit},
    {"Edit_T1ok", K::mkEdit},
    {"Edit_T1n", K::mkEdit},
    {"Edit_T2a", K::mkEdit},
    {"Edit_T2ok", K::mkEdit},
    {"Edit_T2n", K::mkEdit},
    {"Edit_T3a", K::mkEdit},
    {"Edit_T3ok", K::mkEdit},
    {"Edit_T3n", K::mkEdit},
    {"Edit_Wa", K::mkEdit},
    {"Edit_Wok", K::mkEdit},
    {"Edit_Wn", K::mkEdit},
    // status-query keyword
    {"JakiStan", K::mkEdit},
    // limit displays
    {"Edit_T1Min", K::mkLimitDisplay},
    {"Edit_T1Max", K::mkLimitDisplay},
    {"Edit_T2Min", K::mkLimitDisplay},
    {"Edit_T2Max", K::mkLimitDisplay},
    {"Edit_T3Min", K::mkLimitDisplay},
    {"Edit_T3Max", K::mkLimitDisplay},
    {"Edit_T1Korekta", K::mkLimitDisplay},
    {"Edit_T2Korekta", K::mkLimitDisplay},
    {"Edit_T3Korekta", K::mkLimitDisplay},
    {"Edit_WMin", K::mkLimitDisplay},
    {"Edit_WMax", K::mkLimitDisplay},
    {"Edit_ACnap", K::mkLimitDisplay},
    {"Edit_DCnap", K::mkLimitDisplay},
    // threshold lists
    {"ComboOut1", K::mkThresholdList},
    {"ComboOut2", K::mkThresholdList},
    {"ComboOut3", K::mkThresholdList},
    {"ComboOut4", K::mkThresholdList},
    // contents of the reply to the status query
    {"T1send", K::mkReplyContentBox},
    {"T2send", K::mkReplyContentBox},
    {"ACsend", K::mkReplyContentBox},
    {"DCsend", K::mkReplyContentBox},
    {"T3send", K::mkReplyContentBox},
    {"Wilgsend", K::mkReplyContentBox},
    // option boxes
    {"BoxOut1NC", K::mkOptionBox},
    {"BoxOut2NC", K::mkOptionBox},
    {"BoxOut3NC", K::mkOptionBox},
    {"BoxOut4NC", K::mkOptionBox},
    {"BoxOut1Mono", K::mkOptionBox},
    {"BoxOut2Mono", K::mkOptionBox},
    {"BoxOut3Mono", K::mkOptionBox},
    {"BoxOut4Mono", K::mkOptionBox},
    {"BoxPotw", K::mkOptionBox},
    {"BoxAutoTest", K::mkOptionBox},
    {"BoxWyslijStan", K::mkOptionBox},
    {"BoxCA", K::mkOptionBox},
    {"BoxOut1sygn", K::mkOptionBox},
}};

bool MatrixByteMarked(std::size_t byte) {
  if (byte >= kNotifyMatrixBytes) return false;
  if (byte % 2 == 0) return true;
  const std::string_view source = kAlarmSources[byte / 2].namePart;
  return source != "T3" && source != "W";
}

}  // namespace alvo
