#include "serial_port.h"

#include <QFileInfo>

#include "termination_signals.h"

namespace alvo {

TVaComm::TVaComm(QObject* owner) : QObject(owner) {
  const QByteArray env = qgetenv("ALVO_SERIAL_PATTERN");
  pattern_ = env.isEmpty() ? QStringLiteral("/dev/ttyS%d") : QString::fromLocal8Bit(env);
  QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { OnReadyRead(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, this,
                   [this](QSerialPort::SerialPortError error) { OnPortError(error); });
}

TVaComm::~TVaComm() {
  port_.close();
  lastResort_.Disarm();
}

void TVaComm::SetPortNum(int portNum) {
  if (lineUp_) throw EVaCommError(QStringLiteral("Cannot change the port number of an open port"));
  portNum_ = portNum;
}

QString TVaComm::DevicePath(int portNum) const {
  QString path = pattern_;
  path.replace(QStringLiteral("%d"), QString::number(portNum - 1));
  return path;
}

void TVaComm::OpenPort() {
  if (lineUp_) return;
  // A close still queued (a lost line, or a close asked for inside a receive
  // event) is made now, unless the port's own notifier is running.
  if (port_.isOpen()) {
    if (inNotifier_) throw EConvertError(QStringLiteral("Serial port still closing"));
    CloseDevice();
  }
  const QString path = DevicePath(portNum_);
  if (portNum_ < 1 || !QFileInfo::exists(path)) throw EConvertError(QStringLiteral("No serial port %1").arg(path));
  // The line's settings before the open are what a last-resort close restores.
  if (QString reason; !lastResort_.Prepare(path, reason))
    throw EConvertError(QStringLiteral("Cannot open serial port %1: %2").arg(path, reason));
  port_.setPortName(path);
  if (!port_.open(QIODevice::ReadWrite)) {
    lastResort_.Disarm();
    throw EConvertError(QStringLiteral("Cannot open serial port %1: %2").arg(path, port_.errorString()));
  }
  const QSerialPort::Parity parity = parity_ == TParity::paNone  ? QSerialPort::NoParity
                                     : parity_ == TParity::paOdd ? QSerialPort::OddParity
                                                                 : QSerialPort::EvenParity;
  const bool settled =
      port_.setBaudRate(static_cast<qint32>(baud_)) &&
      port_.setDataBits(dataBits_ == TDataBits::db8 ? QSerialPort::Data8 : QSerialPort::Data7) &&
      port_.setParity(parity) &&
      port_.setStopBits(stopBits_ == TStopBits::sb1 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
      port_.setFlowControl(QSerialPort::NoFlowControl) &&
      // What the device took in before this open (a pseudo-terminal keeps it)
      // answers nothing of this session.
      port_.clear(QSerialPort::Input);
  if (!settled) {
    const QString reason = port_.errorString();
    port_.close();
    lastResort_.Disarm();
    throw EVaCommError(QStringLiteral("Serial port %1 refused its settings: %2").arg(path, reason));
  }
  port_.clearError();
  lastResort_.Arm(port_.portName());
  lineUp_ = true;
  ++opens_;
  // Both lines stay low until the program raises them.
  SetDtrLine(false);
  SetRtsLine(false);
}

void TVaComm::ClosePort() {
  lineUp_ = false;
  CloseDevice();
}

void TVaComm::CloseDevice() {
  // Closing deletes the port's read notifier, which must not happen inside
  // its own event: the port counts as closed at once and closes once the
  // event is over.
  if (inNotifier_) {
    closeDeferred_ = true;
    return;
  }
  closeDeferred_ = false;
  if (port_.isOpen()) port_.close();
  // Only now: a signal during the port's own close still has it given back.
  lastResort_.Disarm();
}

void TVaComm::SetDtrLine(bool raised) { SetLine(&QSerialPort::setDataTerminalReady, raised); }
void TVaComm::SetRtsLine(bool raised) { SetLine(&QSerialPort::setRequestToSend, raised); }

void TVaComm::SetLine(bool (QSerialPort::*setter)(bool), bool raised) {
  if (!lineUp_) return;
  if ((port_.*setter)(raised)) return;
  if (port_.error() == QSerialPort::UnsupportedOperationError) {
    port_.clearError();  // a pseudo-terminal has no modem lines
    return;
  }
  LoseLine();
}

void TVaComm::WriteBytes(const Bytes& bytes) {
  if (!lineUp_ || bytes.empty()) return;
  // The program is ending on a signal: nothing more goes out, whatever the
  // code that asked has not yet heard of it.
  if (TerminationRequested()) {
    ClosePort();
    return;
  }
  const qint64 size = static_cast<qint64>(bytes.size());
  // Hand the bytes to the driver now: a blocking pause may follow. Nothing
  // handed over means the device is gone (flush reports only that case).
  if (port_.write(bytes.data(), size) != size || !port_.flush()) LoseLine();
}

void TVaComm::OnPortError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
      LoseLine();
      break;
    default:
      break;  // open and set-up failures are reported where they happen
  }
}

void TVaComm::LoseLine() {
  if (!lineUp_) return;
  lineUp_ = false;
  QMetaObject::invokeMethod(
      this,
      [this, open = opens_] {
        if (open != opens_) return;
        CloseDevice();
        Application.Invoke(this, [this] { Fire(OnLineLost, this); });
      },
      Qt::QueuedConnection);
}

Bytes TVaComm::ReadAvailable() {
  if (!lineUp_) return Bytes();
  const QByteArray data = port_.readAll();
  if (!data.isEmpty()) ++reads_;
  return Bytes(data.constData(), static_cast<std::size_t>(data.size()));
}

void TVaComm::OnReadyRead() {
  if (delivering_ || scheduled_) {
    Schedule();
    return;
  }
  // Delivered from the port's own notifier, not queued: a queued delivery
  // costs the event loop a wake-up and a pass of its own for every byte.
  inNotifier_ = true;
  Deliver();
  inNotifier_ = false;
  if (closeDeferred_)
    QMetaObject::invokeMethod(this, [this, open = opens_] { if (open == opens_ && closeDeferred_) CloseDevice(); },
                              Qt::QueuedConnection);
}

void TVaComm::Schedule() {
  if (delivering_) {
    arrivedWhileDelivering_ = true;
    return;
  }
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        Deliver();
      },
      Qt::QueuedConnection);
}

void TVaComm::DeliverNested() {
  if (delivering_) Deliver();
}

void TVaComm::Deliver() {
  if (!lineUp_ || port_.bytesAvailable() <= 0) return;
  const bool nested = delivering_;
  const unsigned long long readsBefore = reads_;
  delivering_ = true;
  if (!nested) arrivedWhileDelivering_ = false;
  if (OnRxChar) Application.Invoke(this, [&] { OnRxChar(this, static_cast<int>(port_.bytesAvailable())); });
  delivering_ = nested;
  // The outermost event's end sees to what is left.
  if (nested) return;
  // Bytes that came while the handler pumped may have come with no readyRead
  // (Qt raises none inside its own), so whatever is waiting now gets an event
  // once the handler has taken its bytes; a handler that took none leaves
  // them for the next arrival rather than being called again at once.
  const qint64 after = lineUp_ ? port_.bytesAvailable() : 0;
  if (after > 0 && (arrivedWhileDelivering_ || reads_ != readsBefore)) Schedule();
}

}  // namespace alvo
