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
  LinkBusy = BusyOfRunningWaits();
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
    // One reply answers one request: the oldest still waiting for its command.
    for (TPendingWait* wait : waits_) {
      if (wait->command == command && !wait->replied && !wait->settled) {
        wait->replied = true;
        wait->reply = payload;
        break;
      }
    }
    if (HandleReply) HandleReply(command, payload);
  });
}

bool DeviceLink::WaitReply(std::uint16_t ticks, std::uint8_t command) { return Await(ticks, command, false); }

bool DeviceLink::Await(std::uint16_t ticks, std::uint8_t command, bool holdsLinkBusy) {
  TPendingWait wait{command, TxFrame, ticks, holdsLinkBusy, false, false, {}};
  ReplyTimeout = ticks;
  bool replied = false;
  {
    waits_.push_back(&wait);
    struct Pop {
      DeviceLink& link;
      ~Pop() {
        link.waits_.pop_back();
        if (!link.WaitRunning()) link.PostKeptActions();
      }
    } pop{*this};
    replied = RunWait(wait, ticks);
  }
  if (replied) {
    // Whatever exchanges ran inside this wait, its caller reads its own reply.
    ReplyCommand = command;
    ReplyData = wait.reply;
  } else if (SetLoggedOut) {
    SetLoggedOut();
  }
  LinkBusy = BusyOfRunningWaits();
  PollTicks = 0;
  return replied;
}

bool DeviceLink::RunWait(TPendingWait& wait, std::uint16_t ticks) {
  int resendsLeft = 2;
  for (;;) {
    HandleMessage();
    // Nothing is written to a closed port and no reply comes through it; who
    // closed it (the user, or a lost line) has said so already. A reply that
    // came before the close (inside an exchange that closed it) is no
    // success either: its caller would go on with the port closed.
    if (!port_.PortIsOpen()) return false;
    if (wait.abandoned) return false;
    if (wait.replied) return true;
    if (wait.ticksLeft > 0) continue;
    if (resendsLeft > 0) {
      --resendsLeft;
      wait.ticksLeft = ticks;
      ReplyTimeout = ticks;
      TxFrame = wait.frame;
      port_.WriteBytes(wait.frame);
      ProcessMessages();
      continue;
    }
    // Settled before the box: once the user is told there was no reply, a
    // reply that comes while the box is up cannot make the request succeed.
    wait.settled = true;
    if (wait.command != kSilentFailureCommand) {
      Beep();
      MessageDlg(QStringLiteral("Brak odpowiedzi z Sterownika ALVO"), TMsgDlgType::mtError);
    }
    ProcessMessages();
    return false;
  }
}

void DeviceLink::HandleMessage() {
  Application.HandleMessage();
  port_.DeliverNested();
}

void DeviceLink::ProcessMessages() {
  Application.ProcessMessages();
  port_.DeliverNested();
}

std::uint8_t DeviceLink::BusyOfRunningWaits() const {
  for (const TPendingWait* wait : waits_)
    if (wait->holdsLinkBusy) return 1;
  return 0;
}

void DeviceLink::WhenNoWaitRuns(QObject* sender, std::function<void()> action) {
  if (!KeepsActions()) {
    action();
    return;
  }
  kept_.push_back({sender, std::move(action)});
}

void DeviceLink::ReleaseKeptActions() {
  if (holds_ > 0) --holds_;
  if (!KeepsActions()) PostKeptActions();
}

void DeviceLink::AbandonRunningWaits() {
  for (TPendingWait* wait : waits_) {
    wait->settled = true;
    wait->abandoned = true;
  }
}

void DeviceLink::PostKeptActions() {
  if (kept_.empty() || keptPosted_ || KeepsActions()) return;
  keptPosted_ = true;
  QMetaObject::invokeMethod(&queue_, [this] { RunKeptActions(); }, Qt::QueuedConnection);
}

void DeviceLink::RunKeptActions() {
  keptPosted_ = false;
  // One after another, as their clicks would have run: one that opens a box
  // runs the next only once the box has closed.
  if (runningKept_) return;
  runningKept_ = true;
  while (!kept_.empty() && !KeepsActions()) {
    TKeptAction next = std::move(kept_.front());
    kept_.pop_front();
    Application.Invoke(next.sender, next.action);
  }
  runningKept_ = false;
}

bool DeviceLink::SendAndWait(std::uint8_t command, const Bytes& payload, std::uint16_t ticks) {
  // LinkBusy stays 1 through the wait, so no status poll starts inside it.
  WriteRequest(command, payload);
  const bool replied = Await(ticks, command, true);
  Application.Sleep(10);
  return replied;
}

void DeviceLink::TimerTimer() {
  if (ReplyTimeout > 0) --ReplyTimeout;
  for (TPendingWait* wait : waits_)
    if (wait->ticksLeft > 0) --wait->ticksLeft;
  ++PollTicks;
  if (PollTicks == 10) {
    PollTicks = 0;
    if (LoggedIn == 1 && LinkBusy == 0 && StatusEnabled == 1) SendAndWait(cmdStatus, Bytes(kStatusPayload), kReplyWait);
  }
}

}  // namespace alvo
