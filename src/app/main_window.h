#pragma once
// The main window: every configuration control of the controller, the
// connection controls, the live status display, the main menu and the
// window's non-visual components. The configuration itself lives in these
// controls; the rest of the program reaches them by name through `Main`.
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <memory>

#include "config/config_blocks.h"
#include "config/limits.h"
#include "config/notify_matrix.h"
#include "link/device_link.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/gauge.h"
#include "platform/serial_port.h"
#include "platform/spin_button.h"
#include "platform/timer.h"

namespace alvo {

class BlockControls;
class TConfigTransfer;

class TMain : public TForm {
 public:
  TMain();
  ~TMain() override;

  // The notification-matrix box of one byte of the 22-byte matrix (byte 2k is
  // the SMS mask of source k, 2k + 1 its voice mask; sources IN1..IN5, T1, T2,
  // AC, DC, T3, W) and one telephone (1..8, bit 8 - telephone of the byte).
  // nullptr outside those ranges.
  TCheckBox* NotifyBox(int byte, int telephone) const;
  static constexpr int kNotifyBytes = static_cast<int>(kNotifyMatrixBytes);
  static constexpr int kTelephones = kMatrixTelephones;

  // ---- communication panel ----
  TPanel* PanelKomunikacji = nullptr;
  TComboBox* Combo_Port = nullptr;
  TEdit* Edit_haslo = nullptr;
  TButton* Button_polacz = nullptr;
  TButton* Button_rozlacz = nullptr;
  TEdit* Edit_status = nullptr;
  TEdit* Edit_logon = nullptr;
  TSpeedButton* Icon_get = nullptr;
  TSpeedButton* Icon_put = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;

  // ---- "Wejścia" ----
  TGroupBox* GroupBox1 = nullptr;
  TEdit* Edit_IN1A = nullptr;
  TEdit* Edit_IN2A = nullptr;
  TEdit* Edit_IN3A = nullptr;
  TEdit* Edit_IN4A = nullptr;
  TEdit* Edit_IN5A = nullptr;
  TEdit* Edit_IN1N = nullptr;
  TEdit* Edit_IN2N = nullptr;
  TEdit* Edit_IN3N = nullptr;
  TEdit* Edit_IN4N = nullptr;
  TEdit* Edit_IN5N = nullptr;
  TEdit* Edit_DCa = nullptr;
  TEdit* Edit_DCn = nullptr;
  TEdit* Edit_DCnap = nullptr;
  TSpinButton* SpinButton8 = nullptr;
  TEdit* Edit_ACa = nullptr;
  TEdit* Edit_ACn = nullptr;
  TEdit* Edit_ACnap = nullptr;
  TSpinButton* SpinButton7 = nullptr;

  // ---- "Opcje wyjść" ----
  TGroupBox* GroupBox2 = nullptr;
  TGroupBox* GroupBox13 = nullptr;  // OUT1
  TGroupBox* GroupBox10 = nullptr;  // OUT2
  TGroupBox* GroupBox12 = nullptr;  // OUT3
  TGroupBox* GroupBox11 = nullptr;  // OUT4
  TEdit* Edit_Out1zal = nullptr;
  TEdit* Edit_Out2zal = nullptr;
  TEdit* Edit_OUT3Zal = nullptr;
  TEdit* Edit_OUT4Zal = nullptr;
  TEdit* Edit_Out1wyl = nullptr;
  TEdit* Edit_Out2wyl = nullptr;
  TEdit* Edit_Out3Wyl = nullptr;
  TEdit* Edit_Out4Wyl = nullptr;
  TComboBox* ComboOut1 = nullptr;
  TComboBox* ComboOut2 = nullptr;
  TComboBox* ComboOut3 = nullptr;
  TComboBox* ComboOut4 = nullptr;
  TCheckBox* BoxOut1NC = nullptr;
  TCheckBox* BoxOut2NC = nullptr;
  TCheckBox* BoxOut3NC = nullptr;
  TCheckBox* BoxOut4NC = nullptr;
  TCheckBox* BoxOut1Mono = nullptr;
  TCheckBox* BoxOut2Mono = nullptr;
  TCheckBox* BoxOut3Mono = nullptr;
  TCheckBox* BoxOut4Mono = nullptr;
  TEdit* Out1Czas = nullptr;
  TEdit* Out2Czas = nullptr;
  TEdit* Out3Czas = nullptr;
  TEdit* Out4Czas = nullptr;
  TCheckBox* BoxPotw = nullptr;
  TEdit* EditPotw = nullptr;

  // ---- "Opcje ALVO" ----
  TGroupBox* GroupBox3 = nullptr;
  TButton* Button_zmiana_hasla = nullptr;
  TButton* ButtonRestart = nullptr;
  TButton* ButtonResetlimit = nullptr;
  TButton* ButtonFirmware = nullptr;
  TLabel* TextWersja = nullptr;
  TComboBox* Combo_operator = nullptr;
  TEdit* Edit_operator = nullptr;
  TEdit* Edit_pin = nullptr;
  TLabel* LabelSMS = nullptr;
  TEdit* Edit_LimitSMS = nullptr;
  TLabel* LabelVoice = nullptr;
  TEdit* Edit_LimitVoice = nullptr;
  TCheckBox* BoxWyslijStan = nullptr;
  TCheckBox* BoxCA = nullptr;
  TCheckBox* BoxOut1sygn = nullptr;

  // ---- "Numery telefonów" ----
  TGroupBox* GroupBox4 = nullptr;
  TEdit* Edit_Tel1 = nullptr;
  TEdit* Edit_Tel2 = nullptr;
  TEdit* Edit_Tel3 = nullptr;
  TEdit* Edit_Tel4 = nullptr;
  TEdit* Edit_Tel5 = nullptr;
  TEdit* Edit_Tel6 = nullptr;
  TEdit* Edit_Tel7 = nullptr;
  TEdit* Edit_Tel8 = nullptr;

  // ---- "Opcje wejść" (the 176 matrix boxes: NotifyBox) ----
  TGroupBox* GroupBox5 = nullptr;
  TPageControl* TabSMSVoice = nullptr;
  TTabSheet* TabSheet1 = nullptr;  // SMS
  TTabSheet* TabSheet2 = nullptr;  // Voice
  TCheckBox* BoxAutoTest = nullptr;
  TEdit* EditAutotest = nullptr;
  TEdit* IleTest = nullptr;

  // ---- "Czujniki" ----
  TGroupBox* GroupBox9 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet3 = nullptr;  // Temp.1
  TTabSheet* TabSheet4 = nullptr;  // Temp.2
  TTabSheet* TabSheet5 = nullptr;  // Temp.3
  TTabSheet* TabSheet6 = nullptr;  // humidity
  TEdit* Edit_T1a = nullptr;
  TEdit* Edit_T1ok = nullptr;
  TEdit* Edit_T1n = nullptr;
  TEdit* Edit_T2a = nullptr;
  TEdit* Edit_T2ok = nullptr;
  TEdit* Edit_T2n = nullptr;
  TEdit* Edit_T3a = nullptr;
  TEdit* Edit_T3ok = nullptr;
  TEdit* Edit_T3n = nullptr;
  TEdit* Edit_Wa = nullptr;
  TEdit* Edit_Wok = nullptr;
  TEdit* Edit_Wn = nullptr;
  TEdit* Edit_T1Max = nullptr;
  TEdit* Edit_T1Min = nullptr;
  TEdit* Edit_T1Korekta = nullptr;
  TEdit* Edit_T2Max = nullptr;
  TEdit* Edit_T2Min = nullptr;
  TEdit* Edit_T2Korekta = nullptr;
  TEdit* Edit_T3Max = nullptr;
  TEdit* Edit_T3Min = nullptr;
  TEdit* Edit_T3Korekta = nullptr;
  TEdit* Edit_WMax = nullptr;
  TEdit* Edit_WMin = nullptr;
  TSpinButton* SpinButton1 = nullptr;
  TSpinButton* SpinButton2 = nullptr;
  TSpinButton* SpinButton3 = nullptr;
  TSpinButton* SpinButton4 = nullptr;
  TSpinButton* SpinButton5 = nullptr;
  TSpinButton* SpinButton6 = nullptr;
  TSpinButton* SpinButton9 = nullptr;
  TSpinButton* SpinButton10 = nullptr;
  TSpinButton* SpinButton11 = nullptr;
  TSpinButton* SpinButton13 = nullptr;
  TSpinButton* SpinButton14 = nullptr;
  TEdit* JakiStan = nullptr;
  TCheckBox* T1send = nullptr;
  TCheckBox* T2send = nullptr;
  TCheckBox* T3send = nullptr;
  TCheckBox* Wilgsend = nullptr;
  TCheckBox* DCsend = nullptr;
  TCheckBox* ACsend = nullptr;

  // ---- "Stan" ----
  TGroupBox* GroupBox6 = nullptr;
  TPanel* Panel2 = nullptr;
  TPanel* PanelIN1 = nullptr;
  TPanel* PanelIN2 = nullptr;
  TPanel* PanelIN3 = nullptr;
  TPanel* PanelIN4 = nullptr;
  TPanel* PanelIN5 = nullptr;
  TPanel* PanelFab = nullptr;
  TPanel* PanelPK = nullptr;
  TPanel* PanelOut2 = nullptr;
  TPanel* PanelOut3 = nullptr;
  TPanel* PanelOut4 = nullptr;
  TPanel* Panel1 = nullptr;
  TEdit* Temp1 = nullptr;
  TEdit* Temp2 = nullptr;
  TEdit* Temp3 = nullptr;
  TEdit* Wilg = nullptr;
  TEdit* Udc = nullptr;
  TEdit* Uac = nullptr;
  TGroupBox* GroupBox7 = nullptr;
  TStatusBar* StatusBar = nullptr;
  TLabel* LabelZd = nullptr;
  TGauge* BarRSSI = nullptr;

  // ---- main menu ----
  QMenuBar* MainMenu = nullptr;
  QMenu* Plik1 = nullptr;
  QMenu* Dane1 = nullptr;
  QMenu* Info1 = nullptr;
  TMenuItem* Odczyt1 = nullptr;
  TMenuItem* Zapis1 = nullptr;
  TMenuItem* Pobierz1 = nullptr;
  TMenuItem* Zapisz1 = nullptr;
  TMenuItem* Oprogramie1 = nullptr;

  // ---- non-visual components ----
  TTimer* Timer = nullptr;
  const std::unique_ptr<TOpenDialog> OpenDialog;
  const std::unique_ptr<TSaveDialog> SaveDialog;
  TVaComm* VaComm = nullptr;

  // ---- handlers bound by the window ----
  void FormCreate(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void Button_polaczClick(QObject* Sender);
  void Button_rozlaczClick(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);  // Icon_get
  void Icon_putClick(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void Button_zmiana_haslaClick(QObject* Sender);
  void ButtonRestartClick(QObject* Sender);
  void ButtonResetlimitClick(QObject* Sender);
  void ButtonFirmwareClick(QObject* Sender);
  void Combo_operatorCloseUp(QObject* Sender);
  void Odczyt1Click(QObject* Sender);
  void Zapis1Click(QObject* Sender);
  void Pobierz1Click(QObject* Sender);
  void Zapisz1Click(QObject* Sender);
  void Oprogramie1Click(QObject* Sender);
  void TimerTimer(QObject* Sender);
  void VaCommRxChar(QObject* Sender, int Count);
  // The serial component closed the port because the line went away.
  void VaCommLineLost(QObject* Sender);
  void BoxPotwClick(QObject* Sender);
  void BoxAutoTestClick(QObject* Sender);
  void BoxCAClick(QObject* Sender);
  // One pair for the 13 limit spin buttons; number is the button's own (1..11, 13, 14).
  void SpinButtonUpClick(int number);
  void SpinButtonDownClick(int number);

  // ---- the program-wide error handler ----
  void HandleException(QObject* Sender, const Exception& E);

  // ---- the link to the controller ----
  // Link variables and the request/wait layer, shared with the dialogs.
  DeviceLink& Link() { return *link_; }
  void SendFrame(std::uint8_t command, const Bytes& payload) { link_->SendFrame(command, payload); }
  bool WaitReply(std::uint16_t ticks, std::uint8_t command) { return link_->WaitReply(ticks, command); }
  bool SendAndWait(std::uint8_t command, const Bytes& payload, std::uint16_t ticks) {
    return link_->SendAndWait(command, payload, ticks);
  }
  void SetLoggedIn();
  void SetLoggedOut();
  void EnableStatusView();
  void DisableStatusView();
  void ClosePortDelayed();
  // The disconnected look of the connection controls.
  void ShowPortClosed();

  // ---- replies of the controller ----
  void HandleReply(std::uint8_t command, const Bytes& payload);
  // The live status display from one status reply, whatever the link state;
  // a payload shorter than the reply's 18 bytes changes nothing.
  void ShowStatusReply(const Bytes& payload);

  // ---- the 13 limit bytes and their displays ----
  TLimitBytes Limits;
  TEdit* LimitEdit(TLimitId id) const;
  void ShowLimit(TLimitId id);
  void ShowT1Correction() { ShowLimit(liT1Correction); }
  void ShowT2Correction() { ShowLimit(liT2Correction); }
  void ShowT3Correction() { ShowLimit(liT3Correction); }
  void ShowT1Min() { ShowLimit(liT1Min); }
  void ShowT1Max() { ShowLimit(liT1Max); }
  void ShowT2Min() { ShowLimit(liT2Min); }
  void ShowT2Max() { ShowLimit(liT2Max); }
  void ShowT3Min() { ShowLimit(liT3Min); }
  void ShowT3Max() { ShowLimit(liT3Max); }
  void ShowHumidityMin() { ShowLimit(liHumidityMin); }
  void ShowHumidityMax() { ShowLimit(liHumidityMax); }
  void ShowExtSupplyLevel() { ShowLimit(liExtSupplyLevel); }
  void ShowDcSupplyLevel() { ShowLimit(liDcSupplyLevel); }
  void ShowAllLimits();
  void ClearLimitMarks();
  // False, changing nothing, for a payload shorter than the block.
  bool DecodeLimitsBlock(const Bytes& data);
  Bytes EncodeLimitsBlock() const;

  // ---- the notification matrix: 176 boxes, 22 bytes ----
  Bytes EncodeNotifyMatrix() const;
  // Sets every box from its bit, byte by byte and bit 7 first; false, changing
  // nothing, for fewer than 22 bytes.
  bool DecodeNotifyMatrix(const Bytes& data);
  // The matrix block's sync colour on all 176 boxes, the disabled ones included.
  void ClearMatrixMarks();

  // ---- configuration files ----
  // Writes the image of the window's configuration and the 13 limit bytes
  // into ImageBuffer from offset 0 and returns its size; changes no control.
  // A number field that is not a decimal integer raises EConvertError.
  std::uint16_t BuildFileImage();
  // Applies the image of `size` bytes at the start of ImageBuffer to the
  // controls in file order through their ordinary setters, then renders the
  // 13 limits; paints no colour. False, changing nothing, for a damaged image
  // (fields that run past the check byte, a matrix shorter than 22 bytes).
  bool ApplyFileImage(std::size_t size);
  // For configuration ("akf") and firmware ("afw") files. Before the call the
  // caller has opened the file through OpenImageFile, and takes its size from
  // ImageFileSize if it needs the size: the routine does not return it. Reads
  // ImageFileSize bytes into ImageBuffer from offset 0, tests the magic ("Zly
  // format pliku", no beep) and the check byte (beep, "Bląd CRC pliku
  // konfiguracji"), and closes ImageFile whatever happens. A file of fewer
  // than 4 or more than 65,536 bytes is refused unread, and a read that fails
  // or finds the file shorter or longer than that size is refused, each with
  // a beep and an error box. True only when the file was read whole and
  // passed both tests.
  bool ReadAndCheckFile(const QString& magic);
  void SaveConfigFile();
  void LoadConfigFile();

  // ---- the configuration blocks (config/config_blocks.h) ----
  // The write payload of one row, from its controls as they are at this
  // moment; EConvertError for a number of the options row that is not one.
  Bytes EncodeConfigBlock(const TConfigBlock& block) const;
  // Applies a read reply to the row's controls, then paints their sync
  // colours. A fixed-layout reply shorter than its layout changes nothing.
  void DecodeConfigBlock(const TConfigBlock& block, const Bytes& payload);
  // The row's sync colour on each of its controls, as after a read or an
  // acknowledged write of what the row still shows.
  void PaintSyncColours(const TConfigBlock& block);
  // The block tables' controls, found by name.
  const BlockControls& ConfigControls() const { return *blockControls_; }

  // ---- the options block (config/options_block.h) ----
  // The eight output-mode boxes as the block's first byte, a one-byte string.
  Bytes EncodeOutputModes() const;
  void DecodeOutputModes(std::uint8_t modes);
  // False, changing nothing, for a payload shorter than the block.
  bool DecodeOptionsBlock(const Bytes& data);
  // EConvertError for a number field whose text is not a whole number.
  Bytes EncodeOptionsBlock() const;

  // ---- reading and writing the whole configuration (config/config_transfer.h) ----
  void DownloadConfig();
  void UploadConfig();
  const TConfigTransfer& Transfer() const { return *transfer_; }

 private:
  // One builder per group of the window, each in its own layout_*.cpp.
  QWidget* BuildCommunicationPanel();
  QWidget* BuildOptionsGroup();
  QWidget* BuildPhonesGroup();
  QWidget* BuildMatrixGroup();
  QWidget* BuildOutputsGroup();
  QWidget* BuildInputsGroup();
  QWidget* BuildSensorsGroup();
  QWidget* BuildStatusGroup();
  void BuildMainMenu();
  void BuildComponents();
  void ArrangeWindow();
  void BindHandlers();
  // ---- editing rules (src/editing/edit_bindings.cpp) ----
  void BindEditingRules();
  void ShowFirmwareVersion(const Bytes& loginReply);

  std::array<std::array<TCheckBox*, kTelephones>, kNotifyBytes> notifyBoxes_{};
  std::array<TEdit*, kLimitCount> limitEdits_{};
  std::unique_ptr<DeviceLink> link_;
  std::unique_ptr<BlockControls> blockControls_;
  std::unique_ptr<TConfigTransfer> transfer_;
  // From "ROZŁĄCZ" until its port is closed.
  bool portClosing_ = false;
};

extern TMain* Main;

}  // namespace alvo
