#pragma once
// Requests to the controller and the waits for their replies: frames go out
// through the serial component, received bytes are assembled by the parser
// and handed to the reply dispatcher, and every wait pumps messages while
// the window timer counts it down in ticks.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "link/frame_codec.h"
#include "link/rx_parser.h"
#include "platform/bytes.h"
#include "platform/errors.h"

namespace alvo {

class TVaComm;

// A payload that no frame can carry (its length would not fit the length byte).
class EFramePayloadTooLong : public Exception {
 public:
  using Exception::Exception;
};

class DeviceLink {
 public:
  explicit DeviceLink(TVaComm& port) : port_(port) {}

  // The reply dispatcher: every valid reply, after ReplyCommand and ReplyData are set.
  std::function<void(std::uint8_t command, const Bytes& payload)> HandleReply;
  // Entered after a wait that got no reply.
  std::function<void()> SetLoggedOut;

  // The last complete frame written; the resends write it again unchanged.
  Bytes TxFrame;
  // Command and payload of the last valid reply; every send clears them.
  std::uint8_t ReplyCommand = 0;
  Bytes ReplyData;
  // "." at the start of every receive event; the byte itself when the event brought exactly one.
  char LastRxChar = 0;
  // A countdown the ticks run down to 0: set to the try of the latest wait
  // started, and by the firmware upload, which waits on it itself. Each reply
  // wait counts its own tries, so a nested wait cannot cut an outer one short.
  std::uint16_t ReplyTimeout = 0;
  // 1 while a frame is built and written, and through the whole of SendAndWait.
  std::uint8_t LinkBusy = 0;
  // Ticks since the last send, wait end or login; the status poll falls due at 10.
  std::uint8_t PollTicks = 0;
  std::uint8_t LoggedIn = 0;
  std::uint8_t StatusEnabled = 0;
  // RxBuffer and the parser's state.
  RxParser Parser;

  // The port has just been opened: bytes of an earlier session, a frame begun
  // as the port closed included, answer no request of this one, so the
  // receive buffer starts empty and the parser searching.
  void PortOpened() { Parser = RxParser(); }
  // Builds one frame and writes it, without waiting.
  void SendFrame(std::uint8_t command, const Bytes& payload);
  // Handler of the serial component's receive event.
  void VaCommRxChar();
  // Assembles and checks at most one reply; called from VaCommRxChar.
  void ParseRxBuffer();
  // Waits `ticks` per try for a reply with `command`, resending the request
  // just sent (TxFrame) twice. False means the failure has been reported
  // (except for the limits read, and a port that closed under the wait, which
  // its closer reports) and the logged-out state entered. On true, ReplyData
  // holds this request's reply.
  //
  // Waits nest: a handler run inside one may start another exchange, which
  // runs to its end. Each wait keeps its own request, countdown and reply, so
  // an inner exchange can neither make the outer wait resend a foreign frame
  // nor hide the outer's reply from it. An exchange started inside the
  // dispatch of a reply (its pump runs clicks and ticks) receives its replies
  // all the same. A wait's outcome is settled when its last try runs out: a
  // reply that comes later, while the no-reply box is up, is only dispatched.
  bool WaitReply(std::uint16_t ticks, std::uint8_t command);
  // Send, wait with LinkBusy held, then a 10 ms pause.
  bool SendAndWait(std::uint8_t command, const Bytes& payload, std::uint16_t ticks);
  // Handler of the window timer's tick: counts waits down and polls the status.
  void TimerTimer();

  // Runs `action` now when no wait for the controller runs and no transfer
  // holds it back; otherwise keeps it and runs it from the event loop once
  // the last running wait has ended and the last hold is released (a wait
  // that has started again by then keeps it until its own end). A modal box
  // opened inside a wait would hold that wait, and the status poll with it,
  // for as long as the box is up. A kept action's exceptions go to the
  // program-wide handler, as from any event.
  void WhenNoWaitRuns(QObject* sender, std::function<void()> action);
  bool WaitRunning() const { return !waits_.empty(); }
  // Between the first and the last exchange of a whole-configuration
  // transfer: it pumps messages between its blocks, where no wait runs, and a
  // file saved or loaded there would mix two configurations. Holds nest.
  void HoldKeptActions() { ++holds_; }
  void ReleaseKeptActions();
  // The controller is being restarted (into its bootloader) under the waits
  // now running: a reply one of them got came from before the restart, and
  // no reply comes after it. Each ends unanswered once it runs again, without
  // a resend or a box.
  void AbandonRunningWaits();

  // The message pumps of every wait for the controller (Application's, and
  // the receive events of a wait started inside a reply's dispatch).
  void HandleMessage();
  void ProcessMessages();

  // The one request whose silence is not reported: the read of the limits block.
  static constexpr std::uint8_t kSilentFailureCommand = 80;

 private:
  // One wait in progress.
  struct TPendingWait {
    std::uint8_t command;
    Bytes frame;              // what its resends write
    std::uint16_t ticksLeft;  // of the current try
    bool holdsLinkBusy;       // a SendAndWait: no status poll may start inside it
    bool replied = false;
    bool settled = false;     // its outcome is decided; later replies are not its own
    Bytes reply;
    bool abandoned = false;   // the controller restarted under it
  };

  // The request's frame, or EFramePayloadTooLong before anything changes.
  static Bytes Frame(std::uint8_t command, const Bytes& payload);
  // Builds TxFrame, forgets the last reply and writes the frame; LinkBusy is left 1.
  void WriteRequest(std::uint8_t command, const Bytes& payload);
  bool Await(std::uint16_t ticks, std::uint8_t command, bool holdsLinkBusy);
  // Pumps until the reply comes (true), the tries run out or the port closes.
  bool RunWait(TPendingWait& wait, std::uint16_t ticks);
  // LinkBusy as the exchanges still running leave it.
  std::uint8_t BusyOfRunningWaits() const;
  bool KeepsActions() const { return WaitRunning() || holds_ > 0; }
  // Called as the last running wait ends, and as the last hold is released.
  void PostKeptActions();
  void RunKeptActions();

  struct TKeptAction {
    QPointer<QObject> sender;
    std::function<void()> action;
  };

  TVaComm& port_;
  // Innermost last.
  std::vector<TPendingWait*> waits_;
  // Asked for while a wait ran, oldest first.
  std::deque<TKeptAction> kept_;
  int holds_ = 0;
  bool keptPosted_ = false;
  bool runningKept_ = false;
  // Receives the queued calls, so none runs once the link is gone.
  QObject queue_;
};

}  // namespace alvo
