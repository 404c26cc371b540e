// The 13 limit spin buttons: one step of the limit byte per click, then its
// display routine.
#include "app/main_window.h"
#include "config/spin_steps.h"

namespace alvo {

namespace {

void Step(TMain& window, int number, TStepDirection direction) {
  const TSpinButtonInfo* spin = SpinButtonOfNumber(number);
  if (!spin) return;
  // A correction's edit turns red on every step, even one that changes nothing.
  if (StepMarksEdit(spin->family)) window.LimitEdit(spin->limit)->SetColor(clRed);
  std::uint8_t& b = LimitByte(window.Limits, LimitTable[spin->limit]);
  b = StepLimit(spin->family, direction, b);
  window.ShowLimit(spin->limit);
}

}  // namespace

void TMain::SpinButtonUpClick(int number) { Step(*this, number, TStepDirection::sdUp); }
void TMain::SpinButtonDownClick(int number) { Step(*this, number, TStepDirection::sdDown); }

}  // namespace alvo
