#include "config/config_transfer.h"

#include <QScopeGuard>
#include <QString>

#include "app/main_window.h"
#include "config/block_controls.h"
#include "config/config_blocks.h"
#include "config/progress_window.h"
#include "link/sendable_text.h"
#include "platform/errors.h"

namespace alvo {

namespace {

// Where the download's bar stands after a read command: 3 after the first,
// 100 after the last.
constexpr int DownloadProgress(std::uint8_t readCommand) { return readCommand * 100 / 102; }

}  // namespace

void TConfigTransfer::Begin() {
  running_ = true;
  main_.Icon_get->SetEnabled(false);
  main_.Icon_put->SetEnabled(false);
  main_.Pobierz1->SetEnabled(false);
  main_.Zapisz1->SetEnabled(false);
  main_.DisableStatusView();
  main_.Link().HoldKeptActions();
}

void TConfigTransfer::ShowProgress(const QString& label) {
  FormProgres->Show();
  FormProgres->Panel_bar->SetVisible(true);
  FormProgres->Label_Bar->SetCaption(label);
  FormProgres->Bar->SetProgress(0);
}

void TConfigTransfer::End() {
  // Whatever the waits did to the login meanwhile, the menu follows it again.
  const bool loggedIn = main_.Link().LoggedIn == 1;
  main_.Pobierz1->SetEnabled(loggedIn);
  main_.Zapisz1->SetEnabled(loggedIn);
  running_ = false;
  // A file dialog or the about box asked for meanwhile opens now, on one
  // whole configuration.
  main_.Link().ReleaseKeptActions();
}

void TConfigTransfer::DownloadConfig() {
  if (running_) return;
  Begin();
  const auto end = qScopeGuard([this] {
    FormProgres->Hide();
    FormProgres->Panel_bar->SetVisible(false);
    End();
  });
  Application.ProcessMessages();
  ShowProgress(QStringLiteral("Pobieram konfiguracje sterownika"));
  for (const TConfigBlock& block : ConfigBlocks) {
    main_.Link().PollTicks = 0;
    Application.Sleep(10);
    main_.SendFrame(block.ReadCommand, Bytes(kReadBlockPayload));
    // The dispatcher fills the row's controls from the reply while this waits.
    if (!main_.WaitReply(kReadBlockWait, block.ReadCommand)) break;
    FormProgres->Bar->SetProgress(DownloadProgress(block.ReadCommand));
    if (&block == &ConfigBlocks.back()) {
      main_.EnableStatusView();
      main_.Icon_get->SetEnabled(true);
      main_.Icon_put->SetEnabled(true);
    }
    Application.ProcessMessages();
  }
}

void TConfigTransfer::UploadConfig() {
  if (running_) return;
  Begin();
  bool complete = false;
  // However it stops (a silent controller, a text too long, a number of the
  // options row that is no number, whose error goes on to the program-wide
  // handler), an upload that left rows unwritten must not look finished: the
  // toolbar and the live status come back only after the last row.
  const auto end = qScopeGuard([this, &complete] {
    FormProgres->Panel_bar->SetVisible(false);
    if (complete && main_.Link().LoggedIn == 1) {
      main_.Icon_get->SetEnabled(true);
      main_.Icon_put->SetEnabled(true);
      main_.EnableStatusView();
    }
    FormProgres->Hide();
    End();
  });
  ShowProgress(QStringLiteral("Wysyłam konfiguracje do nadajnika"));
  Application.ProcessMessages();
  for (const TConfigBlock& block : ConfigBlocks) {
    const Bytes payload = main_.EncodeConfigBlock(block);
    if (!FitsSentFrame(payload.size())) {
      RefuseTooLongText(FieldOf(block), payload.size());
      return;
    }
    if (!main_.SendAndWait(block.WriteCommand, payload, block.WriteWait)) return;
    FormProgres->Bar->SetProgress(FormProgres->Bar->Progress() + 1);
    if (StillShows(block, payload)) main_.PaintSyncColours(block);
  }
  complete = true;
}

bool TConfigTransfer::StillShows(const TConfigBlock& block, const Bytes& sent) const {
  try {
    return main_.EncodeConfigBlock(block) == sent;
  } catch (const EConvertError&) {
    // A number emptied meanwhile is not what was sent; the next upload meets
    // it as any upload does.
    return false;
  }
}

const QWidget& TConfigTransfer::FieldOf(const TConfigBlock& block) const {
  const QWidget* field = nullptr;
  main_.ConfigControls().Visit(block.Controls.front(), [&field](const QWidget* control) { field = control; });
  return *field;
}

void TMain::DownloadConfig() { transfer_->DownloadConfig(); }
void TMain::UploadConfig() { transfer_->UploadConfig(); }
void TMain::SpeedButton3Click(QObject*) { DownloadConfig(); }
void TMain::Pobierz1Click(QObject*) { DownloadConfig(); }
void TMain::Icon_putClick(QObject*) { UploadConfig(); }
void TMain::Zapisz1Click(QObject*) { UploadConfig(); }

}  // namespace alvo
