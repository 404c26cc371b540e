#pragma once
// What the line benchmarks share: the whole program offscreen against the
// simulated controller on a line paced at 4800 baud, at the real 100 ms tick,
// with a presenter that answers every box and file dialog at once.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/program.h"
#include "platform/application.h"
#include "platform/presenter.h"
#include "sim/pty_server.h"
#include "support/shipped_unit.h"

namespace alvo::bench {

// 10 bits a byte at 4800 baud.
constexpr double kLineBytesPerSecond = 480.0;

class AnsweringPresenter : public Presenter {
 public:
  AnsweringPresenter() { SetPresenter(this); }
  ~AnsweringPresenter() override { SetPresenter(nullptr); }
  void Beep() override {}
  void ShowBox(TMsgDlgType, const QString& text) override { boxes << text; }
  std::optional<QString> OpenFileName(const FileDialogRequest&) override { return file; }
  std::optional<QString> SaveFileName(const FileDialogRequest&) override { return file; }
  void ShellOpen(const QString&) override {}

  QString file;
  QStringList boxes;
};

// Wall time and the GUI thread's CPU time of one stretch of work.
class Stopwatch {
 public:
  Stopwatch();
  double WallSeconds() const;
  double CpuSeconds() const;

 private:
  double wall0_;
  double cpu0_;
};

class LineBench {
 public:
  // The Qt application too, offscreen unless told otherwise.
  LineBench(int& argc, char** argv);
  ~LineBench();

  TMain& Main() { return windows_->MainWindow(); }
  sim::TPtyServer& Sim() { return sim_; }
  AnsweringPresenter& Presenter() { return presenter_; }
  QString Folder() const { return files_.path(); }

  // "POŁĄCZ", as the user presses it; false, with a message, unless logged in.
  bool LogIn();

 private:
  static int& Offscreen(int& argc);

  TQtApplication app_;
  sim::TPtyServer sim_{test::ShippedUnit()};  // paced, as a real line
  QTemporaryDir ports_;
  QTemporaryDir files_;
  AnsweringPresenter presenter_;
  std::unique_ptr<ProgramWindows> windows_;
};

// "wall 78.1 s, floor 76.5 s, ratio 1.021, CPU 0.4 % of wall"
void Report(const char* what, const Stopwatch& watch, double floorSeconds);

}  // namespace alvo::bench
