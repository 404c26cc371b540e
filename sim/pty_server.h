#pragma once
// The simulated controller on a pseudo-terminal. The program opens the slave
// device (/dev/pts/N) as its serial port; a thread serves the master side.
// The server keeps a slave descriptor of its own open for its whole life, so
// the master never sees a hang-up when the program closes the port, and the
// line settings survive between the program's opens.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/controller.h"
#include "sim/transmitter.h"

namespace alvo::sim {

struct TSimOptions {
  TControllerOptions controller;
  TLineOptions line;
};

struct TWrittenChunk {
  TimePoint time;
  Bytes bytes;
};

class TPtyServer {
 public:
  // Opens the pseudo-terminal and starts serving; throws std::system_error.
  explicit TPtyServer(const TSimOptions& options = {});
  ~TPtyServer();
  TPtyServer(const TPtyServer&) = delete;
  TPtyServer& operator=(const TPtyServer&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  // Ends the serving thread; what is still queued is not sent.
  void Stop();
  // Stops and closes both ends of the pseudo-terminal, as when the cable is
  // pulled: the program's open port sees a hang-up. Not from the serving thread.
  void Hangup();

  // The rest may be called from any thread while the server runs.

  // Runs f on the controller under the server's lock; f must not keep references.
  template <typename F>
  decltype(auto) WithController(F&& f) {
    std::lock_guard lock(mutex_);
    return f(controller_);
  }
  TControllerOptions ControllerOptions() const;
  void SetControllerOptions(const TControllerOptions& options);
  TLineOptions LineOptions() const;
  void SetLineOptions(const TLineOptions& options);

  // The records, kept only with the controller's keepRecords; without it they
  // throw std::logic_error.
  std::vector<TReceivedFrame> FrameLog() const;
  std::vector<TReceivedChunk> ChunkLog() const;
  // Every write() made to the line, in order.
  std::vector<TWrittenChunk> WriteLog() const;
  // What became of each reply on the poor line, in the order of their
  // requests, with the times of their writes.
  std::vector<TDisturbance> DisturbanceLog() const;

  // Puts bytes on the line behind whatever is queued, as a noisy cable would.
  void SendNoise(const Bytes& bytes);

  // Told of each frame received, on the serving thread, outside the lock.
  void SetFrameObserver(std::function<void(const TReceivedFrame&)> observer);

  // Why the serving thread gave up on the line ("ppoll: Invalid argument");
  // empty while it serves and when it was stopped.
  std::string Failure() const;
  // Told once with that reason, on the serving thread, outside the lock; it
  // serves nothing more.
  void SetFailureObserver(std::function<void(const std::string&)> observer);

 private:
  void Wake();
  void Serve();
  // False once serving has ended.
  bool ServeOnce();
  // Each returns the errno of a call that failed for good, or 0.
  int ReadLine(TimePoint now);
  int WriteDue();
  // Records why serving ends, tells the observer, and returns false.
  bool GiveUp(const char* what, int error);

  int master_ = -1;
  int slave_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::string slavePath_;

  mutable std::mutex mutex_;
  TSimController controller_;
  TTransmitter transmitter_;
  std::vector<TWrittenChunk> writeLog_;
  std::function<void(const TReceivedFrame&)> observer_;
  std::function<void(const std::string&)> failureObserver_;
  std::string failure_;
  TimePoint retryWriteAt_{};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace alvo::sim
