#pragma once
// The controls that turn red when they change after their block was last
// read from or written to the controller, and the event each is marked on.
#include <array>
#include <cstddef>

namespace alvo {

enum class TMarkKind {
  mkEdit,             // editable edits
  mkLimitDisplay,     // read-only limit edits, changed by the program alone
  mkThresholdList,    // ComboOut1..4
  mkMatrixBox,        // notification-matrix boxes (MatrixByteMarked)
  mkReplyContentBox,  // what the reply to the status query contains
  mkOptionBox,        // marked as soon as it takes the focus
};

enum class TMarkEvent { meChange, meClick, meEnter };

constexpr TMarkEvent MarkEventOf(TMarkKind kind) {
  switch (kind) {
    case TMarkKind::mkEdit:
    case TMarkKind::mkLimitDisplay:
    case TMarkKind::mkThresholdList: return TMarkEvent::meChange;
    case TMarkKind::mkMatrixBox:
    case TMarkKind::mkReplyContentBox: return TMarkEvent::meClick;
    case TMarkKind::mkOptionBox: return TMarkEvent::meEnter;
  }
  return TMarkEvent::meChange;
}

struct TMarkedControl {
  const char* name;
  TMarkKind kind;
};

// Every marked control but the matrix boxes, which go by their byte.
inline constexpr std::size_t kNamedMarkCount = 90;
extern const std::array<TMarkedControl, kNamedMarkCount> MarkedControls;

// Whether the eight boxes of one byte of the notification matrix carry a mark:
// every SMS byte, and every voice byte but those of T3 and humidity, whose
// boxes the window never offers (a read or a load may still tick them).
// The voice boxes of T1 and T2 are disabled too, yet marked when the program
// changes them.
bool MatrixByteMarked(std::size_t byte);

}  // namespace alvo
