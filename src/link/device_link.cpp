#include "device_link.h"

#include "platform/application.h"
#include "platform/presenter.h"
#include "platform/serial_port.h"

namespace alvo {

Bytes DeviceLink::Frame(std::uint8_t command, const Bytes& payload) {
  std::optional<Bytes> frame = BuildFrame(kHostStart, command, payload);
  if (!frame) throw EFramePayloadTooLong(QStringLiteral("Payload of %1 bytes does not fit a frame").arg(payload.size()));
  return *frame;
}

void DeviceLink::WriteRequest(std::uint8_t command, const Bytes& payload) {
  Bytes frame = Frame(command, payload);
  LinkBusy = 1;
  TxFrame = std::move(frame);
  // A reply that arrives from now on is the one the wait sees.
  ReplyCommand = 0;
  ReplyData.clear();
  port_.WriteBytes(TxFrame);
}

void DeviceLink::SendFrame(std::uint8_t command, const Bytes& payload) {
  WriteRequest(command, payload);
  LinkBusy = 0;
  PollTicks = 0;
}

void DeviceLink::VaCommRxChar() {
  LastRxChar = '.';
  const Bytes received = port_.ReadAvailable();
  if (received.size() == 1) LastRxChar = received[0];
  Parser.Append(received);
  ParseRxBuffer();
}

void DeviceLink::ParseRxBuffer() {
  Parser.ParseRxBuffer([this](std::uint8_t command, const Bytes& payload) {
    ReplyData = payload;
    ReplyCommand = command;
    if (HandleReply) HandleReply(command, payload);
  });
}

bool DeviceLink::WaitReply(std::uint16_t ticks, std::uint8_t command) {
  ReplyTimeout = ticks;
  int resendsLeft = 2;
  bool replied = false;
  for (;;) {
    Application.HandleMessage();
    if (ReplyCommand == command) {
      replied = true;
      break;
    }
    if (ReplyTimeout > 0) continue;
    if (resendsLeft > 0) {
      --resendsLeft;
      ReplyTimeout = ticks;
      port_.WriteBytes(TxFrame);
      Application.ProcessMessages();
      continue;
    }
    if (command != kSilentFailureCommand) {
      Beep();
      MessageDlg(QStringLiteral("Brak odpowiedzi z Sterownika ALVO"), TMsgDlgType::mtError);
    }
    Application.ProcessMessages();
    if (SetLoggedOut) SetLoggedOut();
    break;
  }
  LinkBusy = 0;
  PollTicks = 0;
  return replied;
}

bool DeviceLink::SendAndWait(std::uint8_t command, const Bytes& payload, std::uint16_t ticks) {
  // LinkBusy stays 1 through the wait, so no status poll starts inside it.
  WriteRequest(command, payload);
  const bool replied = WaitReply(ticks, command);
  Application.Sleep(10);
  return replied;
}

void DeviceLink::TimerTimer() {
  if (ReplyTimeout > 0) --ReplyTimeout;
  ++PollTicks;
  if (PollTicks == 10) {
    PollTicks = 0;
    if (LoggedIn == 1 && LinkBusy == 0 && StatusEnabled == 1) SendAndWait(cmdStatus, Bytes(kStatusPayload), kReplyWait);
  }
}

}  // namespace alvo
