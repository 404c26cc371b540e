// alvo-sim: a simulated ALVO controller on a pseudo-terminal.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>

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

// The image the bootloader has just completed, written whole or not at all.
void SaveFirmware(TPtyServer& server, const std::string& path) {
  const Bytes image = server.WithController([](TSimController& c) { return c.FirmwareImage(); });
  const std::string part = path + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out || std::rename(part.c_str(), path.c_str()) != 0) {
    std::cerr << "alvo-sim: cannot write " << path << ": " << std::strerror(errno) << "\n";
    std::remove(part.c_str());
  }
}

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

  // The serving thread inherits the mask; the signals are taken by sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::ofstream log;
  if (!cl.logPath.empty()) {
    log.open(cl.logPath, std::ios::out | std::ios::trunc);
    if (!log) {
      std::cerr << "alvo-sim: cannot write " << cl.logPath << "\n";
      return 1;
    }
  }

  try {
    const TimePoint start = Clock::now();
    TPtyServer server(cl.options);
    server.SetFrameObserver([&](const TReceivedFrame& frame) {
      if (log.is_open()) log << FrameLogLine(frame, start) << std::endl;
      if (!cl.firmwarePath.empty() && frame.mode == TControllerMode::cmBootloader && frame.command == cmdFirmwareEnd)
        SaveFirmware(server, cl.firmwarePath);
    });
    // The link first: whoever reads the path may go straight for the link.
    if (!cl.linkPath.empty() && !MakeLink(cl.linkPath, server.SlavePath())) return 1;
    std::cout << server.SlavePath() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    if (!cl.linkPath.empty()) RemoveLink(cl.linkPath, server.SlavePath());
  } catch (const std::exception& e) {
    std::cerr << "alvo-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
