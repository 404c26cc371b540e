/*
 * Runs the simulated controller behind a pseudo-terminal. The constructor opens the pty and a wake
 * pipe, then a thread loops in ServeOnce, polling both with a timeout set by the transmitter's
 * next due write. Bytes read go to the controller with their arrival time, its replies are queued
 * on the transmitter, and due segments are written and logged. Public methods share that state
 * with the thread under mutex_ and wake it through the pipe.
 */
#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

namespace alvo::sim {

namespace {

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) Fail("fcntl");
}

// Resets fd to -1, so Hangup followed by the destructor closes nothing twice.
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

TPtyServer::TPtyServer(const TSimOptions& options)
    : controller_(options.controller, Clock::now()), transmitter_(options.line) {
  // On any failure the descriptors opened so far are closed and the error rethrown; the serving
  // thread starts only after every step succeeded.
  try {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) Fail("posix_openpt");
    if (fcntl(master_, F_SETFD, FD_CLOEXEC) < 0) Fail("fcntl");
    if (grantpt(master_) < 0) Fail("grantpt");
    if (unlockpt(master_) < 0) Fail("unlockpt");
    std::array<char, 128> name{};
    if (ptsname_r(master_, name.data(), name.size()) != 0) Fail("ptsname");
    slavePath_ = name.data();
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) Fail("open pty slave");
    termios tio{};
    if (tcgetattr(slave_, &tio) < 0) Fail("tcgetattr");
    cfmakeraw(&tio);
    cfsetispeed(&tio, B4800);
    cfsetospeed(&tio, B4800);
    if (tcsetattr(slave_, TCSANOW, &tio) < 0) Fail("tcsetattr");
    // Non-blocking because ReadLine reads until EAGAIN and WriteDue keeps what a full line would
    // not take.
    SetNonBlocking(master_);
    int wake[2];
    if (pipe(wake) < 0) Fail("pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Both pipe ends are non-blocking: Wake never stalls on a full pipe, and the drain in
    // ServeOnce stops once the pipe is empty.
    for (int fd : wake) {
      SetNonBlocking(fd);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } catch (...) {
    for (int* fd : {&master_, &slave_, &wakeRead_, &wakeWrite_}) CloseIfOpen(*fd);
    throw;
  }
  thread_ = std::thread([this] { Serve(); });
}

TPtyServer::~TPtyServer() {
  Stop();
  for (int* fd : {&master_, &slave_, &wakeRead_, &wakeWrite_}) CloseIfOpen(*fd);
}

// stopping_ is set under the lock before the wake, so the next pass sees it; the joinable check
// lets Stop run again from the destructor after an earlier Stop or Hangup.
void TPtyServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
}

void TPtyServer::Wake() {
  if (wakeWrite_ < 0) return;
  const char wake = 1;
  [[maybe_unused]] const ssize_t n = write(wakeWrite_, &wake, 1);
}

void TPtyServer::Hangup() {
  Stop();
  // Closing our own slave as well is what lets the program's open port see the hang-up; the thread
  // is stopped first so it never polls a closed descriptor.
  CloseIfOpen(slave_);
  CloseIfOpen(master_);
}

TControllerOptions TPtyServer::ControllerOptions() const {
  std::lock_guard lock(mutex_);
  return controller_.Options();
}

void TPtyServer::SetControllerOptions(const TControllerOptions& options) {
  std::lock_guard lock(mutex_);
  controller_.SetOptions(options);
}

TLineOptions TPtyServer::LineOptions() const {
  std::lock_guard lock(mutex_);
  return transmitter_.Options();
}

void TPtyServer::SetLineOptions(const TLineOptions& options) {
  std::lock_guard lock(mutex_);
  transmitter_.SetOptions(options);
}

std::vector<TReceivedFrame> TPtyServer::FrameLog() const {
  std::lock_guard lock(mutex_);
  return controller_.FrameLog();
}

std::vector<TReceivedChunk> TPtyServer::ChunkLog() const {
  std::lock_guard lock(mutex_);
  return controller_.ChunkLog();
}

std::vector<TDisturbance> TPtyServer::DisturbanceLog() const {
  std::lock_guard lock(mutex_);
  return controller_.DisturbanceLog();
}

std::vector<TWrittenChunk> TPtyServer::WriteLog() const {
  std::lock_guard lock(mutex_);
  controller_.ExpectRecords();
  return writeLog_;
}

void TPtyServer::SendNoise(const Bytes& bytes) {
  {
    std::lock_guard lock(mutex_);
    // Queued at the current time; the wake makes the serving thread recompute its timeout for the
    // new write.
    transmitter_.Queue({TSimWrite{TSimWrite::wkNoise, bytes}}, Clock::now());
  }
  Wake();
}

void TPtyServer::SetFrameObserver(std::function<void(const TReceivedFrame&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

std::string TPtyServer::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void TPtyServer::SetFailureObserver(std::function<void(const std::string&)> observer) {
  std::lock_guard lock(mutex_);
  failureObserver_ = std::move(observer);
}

void TPtyServer::Serve() {
  // Each byte waits for the write before it, so every wake-up that comes
  // late slows the line; the default slack of 50 us would be 2.5 % a byte.
  // Should it fail, the line is only that much slower.
  (void)prctl(PR_SET_TIMERSLACK, 1UL);
  while (ServeOnce()) {
  }
}

// The lock is held only to read the due time, never across ppoll, so other threads can queue
// writes and read logs while it waits. With no due write the wait has no limit and ends on input
// or the wake pipe.
bool TPtyServer::ServeOnce() {
  // To the microsecond: a paced byte written late by whole milliseconds
  // would make the line slower than 4800 baud.
  std::optional<timespec> timeout;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    if (const auto due = transmitter_.NextDue()) {
      // After a full line, retryWriteAt_ defers the wake-up even when a segment is already due.
      const TimePoint at = std::max(*due, retryWriteAt_);
      const auto wait =
          std::max(std::chrono::ceil<std::chrono::microseconds>(at - Clock::now()), std::chrono::microseconds(0));
      // Rounding up to microseconds never wakes early: 1.2341 ms left gives 1235 us, so tv_sec 0
      // and tv_nsec 1235000; a due time already past gives a zero timeout.
      timeout = timespec{static_cast<time_t>(wait.count() / 1'000'000),
                         static_cast<long>(wait.count() % 1'000'000) * 1000};
    }
  }
  std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
  // An interrupted poll just starts another pass.
  if (ppoll(fds.data(), fds.size(), timeout ? &*timeout : nullptr, nullptr) < 0)
    return errno == EINTR || GiveUp("ppoll", errno);
  // A descriptor gone would make every poll return at once: a spin, not a line.
  for (const pollfd& p : fds)
    if (p.revents & POLLNVAL) return GiveUp("ppoll", EBADF);
  if (fds[1].revents & POLLIN) {
    char drain[16];
    ssize_t n = 0;
    while ((n = read(wakeRead_, drain, sizeof drain)) > 0) {
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return GiveUp("read from the wake pipe", errno);
  }
  if (fds[0].revents & POLLIN) {
    if (const int error = ReadLine(Clock::now())) return GiveUp("read from the line", error);
  } else if (fds[0].revents & (POLLHUP | POLLERR)) {
    poll(nullptr, 0, 10);  // not expected while our own slave is open; do not spin
  }
  if (const int error = WriteDue()) return GiveUp("write to the line", error);
  return true;
}

// The observer is copied under the lock and called outside it, so it may call back into the server
// without deadlock.
bool TPtyServer::GiveUp(const char* what, int error) {
  const std::string reason = std::string(what) + ": " + std::generic_category().message(error);
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard lock(mutex_);
    failure_ = reason;
    observer = failureObserver_;
  }
  if (observer) observer(reason);
  return false;
}

// Reads until the master has nothing more, handing each chunk to the controller under the lock.
// Frame observers run once after the loop, outside the lock, with every frame received in this
// call, including after a read error.
int TPtyServer::ReadLine(TimePoint now) {
  std::vector<TReceivedFrame> received;
  std::function<void(const TReceivedFrame&)> observer;
  int error = 0;
  for (;;) {
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) error = errno;
    if (n <= 0) break;
    std::lock_guard lock(mutex_);
    // The controller acts on what it received once the last byte is in.
    const TimePoint in = transmitter_.Arrival(static_cast<std::size_t>(n), now);
    const auto writes = controller_.Receive(Bytes(buffer, static_cast<std::size_t>(n)), in, received);
    // The entries Queue returns are marked lost in the controller's records.
    for (std::size_t entry : transmitter_.Queue(writes, in)) controller_.NoteLost(entry);
    observer = observer_;
  }
  if (observer)
    for (const TReceivedFrame& frame : received) observer(frame);
  return error;
}

int TPtyServer::WriteDue() {
  std::lock_guard lock(mutex_);
  // Taken once the lock is ours: a pass held up on it must not write what
  // fell due meanwhile as if no time had passed.
  const TimePoint now = Clock::now();
  if (now < retryWriteAt_) return 0;
  std::vector<TSegment> due = transmitter_.TakeDue(now);
  for (std::size_t i = 0; i < due.size(); ++i) {
    TSegment& segment = due[i];
    const ssize_t n = write(master_, segment.bytes.data(), segment.bytes.size());
    const int error = n < 0 ? errno : 0;
    const TimePoint at = Clock::now();
    if (n > 0) {
      if (controller_.Options().keepRecords)
        writeLog_.push_back({at, segment.bytes.substr(0, static_cast<std::size_t>(n))});
      if (segment.disturbance) controller_.NoteWritten(*segment.disturbance, at);
    }
    if (n == static_cast<ssize_t>(segment.bytes.size())) {
      // The next write keeps its distance from this one, however late it was.
      if (i + 1 == due.size()) transmitter_.Written(at);
      continue;
    }
    if (error != 0 && error != EAGAIN && error != EINTR) return error;
    // The line is full: keep the rest, in order, and try again shortly.
    if (n > 0) {
      segment.bytes.erase(0, static_cast<std::size_t>(n));
      segment.begins = false;
    }
    // Put back from the last segment down to the current one, which keeps only its unwritten rest.
    for (std::size_t j = due.size(); j > i; --j) transmitter_.PutBack(std::move(due[j - 1]));
    retryWriteAt_ = now + Millis(2);
    return 0;
  }
  return 0;
}

}  // namespace alvo::sim
