// alvo-sim: a simulated ALVO controller on a pseudo-terminal.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "sim/cli.h"

namespace {

using namespace alvo::sim;
using alvo::Bytes;
using alvo::cmdFirmwareEnd;

// Replaces only a symbolic link: anything else at the path is left alone.
bool MakeLink(const std::string& link, const std::string& target) {
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      std::cerr << "alvo-sim: " << link << " exists and is not a symbolic link\n";
      return false;
    }
    unlink(link.c_str());
  }
  if (symlink(target.c_str(), link.c_str()) != 0) {
    std::cerr << "alvo-sim: cannot create " << link << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

// Only while it still points at our device: a newer simulator may have taken it.
void RemoveLink(const std::string& link, const std::string& target) {
  char buffer[4096];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  if (n >= 0 && std::string(buffer, static_cast<std::size_t>(n)) == target) unlink(link.c_str());
}

// An image goes to this file first and is renamed over the real one, so that
// the real one holds a whole image or the one before.
std::string PartPath(const std::string& path) { return path + ".part"; }

int OpenForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// The errno of a write that failed, or 0.
int WriteAll(int fd, const Bytes& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (n == 0) return EIO;
    else if (errno != EINTR) return errno;
  }
  return 0;
}

// The errno of the first step that failed, or 0.
int WriteFile(const std::string& path, const Bytes& bytes) {
  const int fd = OpenForWriting(path);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  // A full disk may show only here.
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

void CannotWrite(const std::string& path, int error) {
  std::cerr << "alvo-sim: cannot write " << path << ": " << std::strerror(error) << "\n";
}

// Tries at start what a save does, but for the rename: a part file made and
// removed again. The file itself is left alone, an earlier image in it too.
bool CanSaveFirmware(const std::string& path) {
  const std::string part = PartPath(path);
  struct stat st {};
  int error = 0;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = EISDIR;  // the rename would fail
  } else {
    error = WriteFile(part, "");
    if (error == 0 && unlink(part.c_str()) != 0) error = errno;
  }
  if (error != 0) CannotWrite(path, error);
  return error == 0;
}

// The image of an upload the bootloader has just completed, written whole or
// not at all. An end command completes one only when a block came since the
// restart: after any other, the file keeps the image it holds.
void SaveCompletedFirmware(TPtyServer& server, const std::string& path, std::size_t& saved) {
  Bytes image;
  const std::size_t completed = server.WithController([&](TSimController& c) {
    image = c.FirmwareImage();
    return c.CompletedUploads();
  });
  if (completed == saved) return;
  saved = completed;
  const std::string part = PartPath(path);
  int error = WriteFile(part, image);
  if (error == 0 && std::rename(part.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    CannotWrite(path, error);
    unlink(part.c_str());
  }
}

// --log: a line for each frame, written as it comes. Serving goes on when
// the file fails; that is said once and the log ends there.
class TFrameLog {
 public:
  TFrameLog() = default;
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;
  ~TFrameLog() { Close(); }

  // Says why on stderr when it cannot.
  bool Open(const std::string& path) {
    path_ = path;
    fd_ = OpenForWriting(path);
    if (fd_ < 0) CannotWrite(path, errno);
    return fd_ >= 0;
  }
  void Add(const std::string& line) {
    if (fd_ < 0) return;
    if (const int error = WriteAll(fd_, line + "\n"); error != 0) {
      CannotWrite(path_, error);
      Close();
    }
  }
  void Close() {
    if (fd_ >= 0 && close(fd_) != 0) CannotWrite(path_, errno);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  TCommandLine cl;
  try {
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TUsageError& e) {
    std::cerr << "alvo-sim: " << e.what() << "\n\n" << kUsage;
    return 2;
  }
  if (cl.help) {
    std::cout << kUsage;
    return 0;
  }

  // The serving thread inherits the mask; the signals are taken by sigwait
  // below. SIGHUP too: a closed terminal must not leave the link behind.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, s);
  if (const int error = pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); error != 0) {
    std::cerr << "alvo-sim: pthread_sigmask: " << std::strerror(error) << "\n";
    return 1;
  }

  if (!cl.firmwarePath.empty() && !CanSaveFirmware(cl.firmwarePath)) return 1;
  TFrameLog log;
  if (!cl.logPath.empty() && !log.Open(cl.logPath)) return 1;

  try {
    const TimePoint start = Clock::now();
    TPtyServer server(cl.options);
    std::size_t savedUploads = 0;
    server.SetFrameObserver([&](const TReceivedFrame& frame) {
      log.Add(FrameLogLine(frame, start));
      if (!cl.firmwarePath.empty() && frame.mode == TControllerMode::cmBootloader && frame.command == cmdFirmwareEnd)
        SaveCompletedFirmware(server, cl.firmwarePath, savedUploads);
    });
    // Ends the wait below as a stop would; the reason is said there.
    server.SetFailureObserver([](const std::string&) {
      if (kill(getpid(), SIGTERM) != 0) std::cerr << "alvo-sim: kill: " << std::strerror(errno) << "\n";
    });
    // The link first: whoever reads the path may go straight for the link.
    if (!cl.linkPath.empty() && !MakeLink(cl.linkPath, server.SlavePath())) return 1;
    std::cout << server.SlavePath() << std::endl;

    int signal = 0;
    if (const int error = sigwait(&stopSignals, &signal); error != 0)
      std::cerr << "alvo-sim: sigwait: " << std::strerror(error) << "\n";
    server.Stop();
    if (!cl.linkPath.empty()) RemoveLink(cl.linkPath, server.SlavePath());
    if (const std::string failure = server.Failure(); !failure.empty()) {
      std::cerr << "alvo-sim: stopped serving: " << failure << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "alvo-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
