// Picking a firmware file and uploading it through the controller's bootloader.
#include "firmware/firmware_upload.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>

#include "app/main_window.h"
#include "files/config_file.h"
#include "files/image_file.h"
#include "firmware/boot_clock.h"
#include "firmware/firmware_dialog.h"
#include "firmware/firmware_image.h"
#include "platform/presenter.h"

namespace alvo {

std::uint16_t FirmwareSize = 0;

void TFboot::Button1Click(QObject*) {
  if (uploading_) return;
  OpenDialogBoot.InitialDir = QDir::homePath();
  if (!OpenDialogBoot.Execute()) return;
  ShowFileName(QDir::toNativeSeparators(OpenDialogBoot.FileName));
  // The label names the new file now: "START" must not send the one before it.
  QString reason;
  if (!OpenImageFile(OpenDialogBoot.FileName, reason)) {
    RefusePick(QStringLiteral("Nie można otworzyć pliku %1\n%2")
                   .arg(QDir::toNativeSeparators(OpenDialogBoot.FileName), reason));
    return;
  }
  // The size the check reads at, too; within the range before it is narrowed.
  const qint64 size = ImageFileSize;
  if (!FirmwareFileSizeFits(static_cast<std::uint64_t>(size))) {
    ImageFile.close();
    RefusePick(QStringLiteral("Plik firmware musi mieć od %1 do %2 bajtów, ten ma %3")
                   .arg(kMinFirmwareFile)
                   .arg(kMaxFirmwareFile)
                   .arg(size));
    return;
  }
  FirmwareSize = static_cast<std::uint16_t>(size);
  ButtonStart->SetEnabled(Main->ReadAndCheckFile(QStringLiteral("afw")));
}

void TFboot::RefusePick(const QString& text) {
  ButtonStart->SetEnabled(false);
  Beep();
  MessageDlg(text, TMsgDlgType::mtError);
}

void TFboot::ButtonStartClick(QObject*) {
  if (uploading_) return;
  uploading_ = true;
  // Nothing in the dialog acts while the upload runs; it closes itself after.
  Button1->SetEnabled(false);
  ButtonStart->SetEnabled(false);
  {
    const auto done = qScopeGuard([this] { uploading_ = false; });
    TFirmwareUpload(*Main, *this).Run();
  }
  Close();
}

bool TFirmwareUpload::Run() {
  DeviceLink& link = main_.Link();
  main_.SetLoggedOut();
  Beep();
  MessageDlg(QStringLiteral("NIE WYŁĄCZAJ STEROWNIKA ALVO Z ZASILANIA"), TMsgDlgType::mtWarning);

  const std::size_t size = FirmwareSize;
  const std::size_t payloadSize = FirmwarePayloadSize(size);
  const std::uint8_t* payload = ImageBuffer.data() + kFirmwareMagicSize;
  dialog_.BarBoot->SetVisible(true);

  bool acknowledged = RestartIntoBootloader();
  std::size_t position = 0;
  std::uint8_t number = 0;
  while (acknowledged) {
    const TBootBlockFill block = FillBootBlock(payload, payloadSize, position);
    position += block.taken;
    if (!Acknowledged(BootBlockFramePayload(number, block.bytes))) {
      acknowledged = false;
      break;
    }
    link.LastRxChar = '.';
    dialog_.BarBoot->SetProgress(BootProgress(position, size));
    Application.ProcessMessages();
    ++number;
    if (block.last) break;
  }

  bool completed = false;
  if (acknowledged) {
    dialog_.BarBoot->SetProgress(100);
    Application.Sleep(2000);
    main_.SendFrame(cmdFirmwareEnd, Bytes(kFirmwareEndPayload));
    // The bootloader does not answer the end command, so only the line can
    // tell that it went nowhere: gone in the pause (noticed by the write
    // itself, nothing being pumped meanwhile) or refused by the write.
    completed = main_.VaComm->PortIsOpen();
  }
  if (completed) {
    MessageDlg(QStringLiteral("Aktualizacja zakonczona"), TMsgDlgType::mtInformation);
  } else {
    Beep();
    MessageDlg(QStringLiteral("Brak odpowiedzi z ORDA, aktualizacja nieudana"), TMsgDlgType::mtError);
    Application.ProcessMessages();
  }
  Application.Sleep(1000);
  return completed;
}

bool TFirmwareUpload::RestartIntoBootloader() {
  DeviceLink& link = main_.Link();
  // Taken before the restart goes: the bootloader's time runs from its arrival.
  const auto restarted = dialog_.BootClock();
  link.AbandonRunningWaits();
  main_.SendFrame(cmdRestart, Bytes(kRestartPayload));
  Application.Sleep(kBootPauseMs);
  // A lone "!" that came in before the first block must not count for it.
  link.ProcessMessages();
  link.LastRxChar = '.';
  return PauseWithin(restarted, dialog_.BootClock(), BootPauseLimit(TApplication::Scaled(kBootPauseMs)));
}

bool TFirmwareUpload::Acknowledged(const Bytes& blockPayload) {
  int copies = 0;  // of this block, sent since the bootloader last restarted
  QElapsedTimer sinceFirstCopy;
  const auto send = [&] {
    if (copies == 0) sinceFirstCopy.start();
    main_.SendFrame(cmdFirmwareBlock, blockPayload);
    main_.Link().ReplyTimeout = kFirmwareAckWait;
    ++copies;
  };
  send();
  for (;;) {
    switch (AwaitAck()) {
      case TAckWait::awAck:
        blockTaken_ = true;
        return TakeCopiesAcks(copies - 1, std::chrono::milliseconds(sinceFirstCopy.elapsed()));
      case TAckWait::awLineGone:
        return false;
      case TAckWait::awTimeout:
        if (resendsLeft_ == 0) return false;
        --resendsLeft_;
        // Before the bootloader has taken a block, a lost block and a lost
        // "!" look alike: it may have given up on its first block, and the
        // controller's firmware would take a resent one for a write of its
        // configuration, or it may hold the block and wait for the next. A
        // fresh restart reaches a bootloader either way; a "!" still due for
        // the copy before it comes within the pause, which drops it.
        if (!blockTaken_) {
          if (!RestartIntoBootloader()) return false;
          copies = 0;
        }
        send();
        break;
    }
  }
}

// A "!" carries no block number. After a block went more than once, the "!"
// just taken may be an earlier copy's; the later copies' own "!" would then
// count for the blocks after it, each for the next, and a last block never
// acknowledged would pass for done. The bootloader writes the copies one
// after the other, each as slowly as the first, so the next block goes only
// once each copy's "!" has come, or has stayed away for as long again as the
// first "!" took and a reply window more (lost, not late).
bool TFirmwareUpload::TakeCopiesAcks(int copies, std::chrono::milliseconds firstAckTook) {
  for (; copies > 0; --copies) {
    main_.Link().LastRxChar = '.';
    switch (AwaitAckAfter(firstAckTook)) {
      case TAckWait::awAck:
        break;
      case TAckWait::awLineGone:
        return false;
      case TAckWait::awTimeout:
        return true;
    }
  }
  return true;
}

std::optional<TFirmwareUpload::TAckWait> TFirmwareUpload::PumpForAck() {
  DeviceLink& link = main_.Link();
  link.HandleMessage();
  if (link.LastRxChar == static_cast<char>(kBootAck)) return TAckWait::awAck;
  if (!main_.VaComm->PortIsOpen()) return TAckWait::awLineGone;
  return std::nullopt;
}

TFirmwareUpload::TAckWait TFirmwareUpload::AwaitAck() {
  for (;;) {
    // An acknowledgement handled in the same pass as the last tick still counts.
    if (const auto ended = PumpForAck()) return *ended;
    if (main_.Link().ReplyTimeout == 0) return TAckWait::awTimeout;
  }
}

TFirmwareUpload::TAckWait TFirmwareUpload::AwaitAckAfter(std::chrono::milliseconds first) {
  // Real time, as the bootloader's writes take it.
  const QDeadlineTimer firstOver(first, Qt::PreciseTimer);
  while (!firstOver.hasExpired())
    if (const auto ended = PumpForAck()) return *ended;
  main_.Link().ReplyTimeout = kFirmwareAckWait;
  return AwaitAck();
}

}  // namespace alvo
