// The live status display, repainted from every status reply, and the reset
// of the controller's daily counters.
#include "app/main_window.h"
#include "config/status_rendering.h"

namespace alvo {

namespace {

template <class Control>
Control* StatusControl(const TMain& window, const TStatusStep& step) {
  return dynamic_cast<Control*>(window.findChild<QWidget*>(QString::fromLatin1(step.control)));
}

}  // namespace

void TMain::ShowStatusReply(const Bytes& payload) {
  // A payload too short for its layout is not a status reply: showing its
  // missing bytes as zeros would paint shorted inputs and false readings.
  const std::optional<TStatusReply> reply = DecodeStatusReply(payload);
  if (!reply) return;
  // Every step on every reply, whatever was shown before and whether the view is on or not.
  for (const TStatusStep& step : StatusSteps) {
    const TStatusPaint paint = PaintStep(step, *reply);
    const QString text = QString::fromUtf8(paint.text);
    switch (step.target) {
      case TStatusTarget::tgLampColour:
        if (auto* lamp = StatusControl<TPanel>(*this, step)) lamp->SetColor(paint.colour);
        break;
      case TStatusTarget::tgReadingColour:
        if (auto* reading = StatusControl<TEdit>(*this, step)) reading->SetColor(paint.colour);
        break;
      case TStatusTarget::tgReadingText:
        if (auto* reading = StatusControl<TEdit>(*this, step)) reading->SetText(text);
        break;
      case TStatusTarget::tgCaption:
        if (auto* label = StatusControl<TLabel>(*this, step)) label->SetCaption(text);
        break;
      case TStatusTarget::tgModemText:
        if (auto* bar = StatusControl<TStatusBar>(*this, step)) bar->SetPanelText(text);
        break;
      case TStatusTarget::tgGaugePosition:
        if (auto* gauge = StatusControl<TGauge>(*this, step)) gauge->SetProgress(paint.position);
        break;
      case TStatusTarget::tgEnabled:
        if (auto* button = StatusControl<TSpeedButton>(*this, step)) button->SetEnabled(true);
        break;
    }
  }
}

void TMain::ButtonResetlimitClick(QObject*) {
  // Not acknowledged: the counters shown change with the next status reply.
  SendFrame(cmdResetCounters, Bytes(kResetCountersPayload));
}

}  // namespace alvo
