#pragma once
// The serial component: one port, opened by number, 4800 8N1 without flow
// control, writes queued and sent in the background, and receive events
// delivered on the GUI thread one at a time.
//
// Port number n opens the device named by the pattern with n - 1 in place of
// %d: "/dev/ttyS%d" by default, so port 1 is /dev/ttyS0; the environment
// variable ALVO_SERIAL_PATTERN replaces the pattern.
#include <QObject>
#include <QSerialPort>
#include <functional>

#include "application.h"
#include "bytes.h"
#include "last_resort_close.h"

namespace alvo {

enum class TBaudRate { br1200 = 1200, br2400 = 2400, br4800 = 4800, br9600 = 9600, br19200 = 19200 };
enum class TParity { paNone, paOdd, paEven };
enum class TDataBits { db7 = 7, db8 = 8 };
enum class TStopBits { sb1, sb2 };

using TRxCharEvent = std::function<void(QObject* Sender, int Count)>;

class TVaComm : public QObject {
  Q_OBJECT

 public:
  explicit TVaComm(QObject* owner = nullptr);
  ~TVaComm() override;

  // Raised when bytes have arrived. Not nested unless the handler asks for it
  // (DeliverNested): every byte that has arrived when a handler returns gets
  // an event of its own, without waiting for another byte.
  TRxCharEvent OnRxChar;
  // Raised once the port has been closed because the line went away: the
  // device reported an error or hang-up (an adapter pulled out, the other end
  // of a pseudo-terminal closed), or a write could not be handed over whole.
  TNotifyEvent OnLineLost;

  int PortNum() const { return portNum_; }
  // Refused while the port is open.
  void SetPortNum(int portNum);
  void SetBaudrate(TBaudRate baud) { baud_ = baud; }
  void SetParity(TParity parity) { parity_ = parity; }
  void SetDatabits(TDataBits bits) { dataBits_ = bits; }
  void SetStopbits(TStopBits bits) { stopBits_ = bits; }
  TBaudRate Baudrate() const { return baud_; }
  TParity Parity() const { return parity_; }
  TDataBits Databits() const { return dataBits_; }
  TStopBits Stopbits() const { return stopBits_; }

  QString DeviceName() const { return pattern_; }
  void SetDeviceName(const QString& pattern) { pattern_ = pattern; }
  // The device that port number n stands for.
  QString DevicePath(int portNum) const;

  // A device that does not exist or cannot be opened raises EConvertError; one
  // that opens but refuses the line settings is closed again and raises
  // EVaCommError. The receive queue starts empty.
  void OpenPort();
  void ClosePort();
  // False as soon as the line is lost, before the port is actually closed.
  bool PortIsOpen() const { return lineUp_; }
  // Raising a line the device cannot raise (a pseudo-terminal) is not an
  // error; any other failure is a lost line.
  void SetDtrLine(bool raised);
  void SetRtsLine(bool raised);
  // Queues the bytes and returns at once; on a closed port it does nothing. A
  // write the device refuses, wholly or in part, is a lost line. Once a
  // termination signal has been noted it closes the port instead.
  void WriteBytes(const Bytes& bytes);
  // Every byte now waiting, empty when none.
  Bytes ReadAvailable();
  // For a receive handler that, done with what it read, waits for bytes that
  // only a later event brings (it started an exchange of its own): runs that
  // event now, inside the one being handled, when bytes are waiting. Outside
  // a receive event it does nothing: there the events come by themselves.
  void DeliverNested();

 private:
  void OnReadyRead();
  void Schedule();
  void Deliver();
  void OnPortError(QSerialPort::SerialPortError error);
  // Closes the port at the next pass of the event loop (never inside Qt's own
  // notifier, which may still be running) and tells the owner.
  void LoseLine();
  void SetLine(bool (QSerialPort::*setter)(bool), bool raised);
  void CloseDevice();

  QSerialPort port_;
  // Armed while port_ is open, for a second termination signal.
  TLastResortClose lastResort_;
  QString pattern_;
  int portNum_ = 1;
  TBaudRate baud_ = TBaudRate::br4800;
  TParity parity_ = TParity::paNone;
  TDataBits dataBits_ = TDataBits::db8;
  TStopBits stopBits_ = TStopBits::sb1;
  bool scheduled_ = false;
  bool delivering_ = false;
  bool arrivedWhileDelivering_ = false;
  // Grows with every read; tells whether a handler took what was waiting.
  unsigned long long reads_ = 0;
  // True from a completed open until the port is closed or the line is lost.
  bool lineUp_ = false;
  // A receive event delivered from inside the port's read notifier is running;
  // a close asked for meanwhile waits for its end.
  bool inNotifier_ = false;
  bool closeDeferred_ = false;
  // Counts the opens, so that a loss noticed before a reopen stays with its own.
  unsigned opens_ = 0;
};

}  // namespace alvo
