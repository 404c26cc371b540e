/*
 * Shared helpers for the sim tests. Request builds a host frame with the link codec; Drain and
 * JoinedBytes empty a TTransmitter of every queued segment; ParseReplies and RepliesIn run bytes
 * through the program's RxParser. TPtyClient opens the slave side non-blocking, so Write retries
 * when the terminal is full, and every read goes through ReadOnce, which polls for the time left
 * before reading. Each reading method keeps its own deadline from the moment it is called.
 * AwaitReply builds a fresh parser on each call, so bytes read past the first reply are not kept
 * for the next call.
 */
#include "sim_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "link/rx_parser.h"

namespace alvo::sim::test {

Bytes Request(std::uint8_t command, const Bytes& payload) { return *BuildFrame(kHostStart, command, payload); }

std::vector<TSegment> Drain(TTransmitter& line) {
  std::vector<TSegment> all;
  // Stops only once NextDue yields nothing. Each pass takes whatever falls due at the next due
  // time, so segments come out in due order.
  while (const auto due = line.NextDue())
    for (TSegment& s : line.TakeDue(*due)) all.push_back(std::move(s));
  return all;
}

Bytes JoinedBytes(const std::vector<TSegment>& segments) {
  Bytes b;
  for (const TSegment& s : segments) b += s.bytes;
  return b;
}

std::vector<TReply> ParseReplies(const std::vector<Bytes>& deliveries) {
  // One parser for all deliveries, so a frame split across two deliveries is still taken whole.
  // Parsing after each append keeps the replies in arrival order.
  RxParser parser;
  std::vector<TReply> replies;
  for (const Bytes& d : deliveries) {
    parser.Append(d);
    parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) { replies.push_back({command, payload}); });
  }
  return replies;
}

std::vector<TReply> RepliesIn(const std::vector<TSimWrite>& writes) {
  std::vector<Bytes> deliveries;
  for (const TSimWrite& w : writes) deliveries.push_back(w.bytes);
  return ParseReplies(deliveries);
}

TPtyClient::TPtyClient(const std::string& path) {
  // Non-blocking, so waiting is done by poll in ReadOnce and Write. O_NOCTTY keeps the terminal
  // from becoming the test process's controlling terminal.
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
  termios tio{};
  tcgetattr(fd_, &tio);
  // Raw mode at 4800 baud in both directions, as the program sets its port.
  cfmakeraw(&tio);
  cfsetispeed(&tio, B4800);
  cfsetospeed(&tio, B4800);
  tcsetattr(fd_, TCSANOW, &tio);
}

TPtyClient::~TPtyClient() {
  if (fd_ >= 0) close(fd_);
}

void TPtyClient::Write(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    } else {
      poll(nullptr, 0, 1);
    }
  }
}

namespace {

// One read() within the time left; empty when nothing came.
Bytes ReadOnce(int fd, TimePoint until) {
  // Rounding up turns a sub-millisecond remainder such as 0.4 ms into a 1 ms wait, not 0. Zero or
  // less means the deadline has passed.
  const auto left = std::chrono::ceil<Millis>(until - Clock::now()).count();
  pollfd p{fd, POLLIN, 0};
  if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return {};
  char buffer[512];
  // At most 512 bytes per read; longer input arrives over several calls.
  const ssize_t n = read(fd, buffer, sizeof buffer);
  return n > 0 ? Bytes(buffer, static_cast<std::size_t>(n)) : Bytes();
}

}  // namespace

std::vector<Bytes> TPtyClient::ReadFor(Millis time) {
  const TimePoint until = Clock::now() + time;
  std::vector<Bytes> reads;
  // Always runs the full time, even after bytes arrive. Empty reads are not recorded.
  while (Clock::now() < until) {
    Bytes b = ReadOnce(fd_, until);
    if (!b.empty()) reads.push_back(std::move(b));
  }
  return reads;
}

std::vector<Bytes> TPtyClient::ReadBytes(std::size_t count, Millis timeout) {
  const TimePoint until = Clock::now() + timeout;
  std::vector<Bytes> reads;
  std::size_t got = 0;
  // A single read can return more than was still needed, so the total can go past count.
  while (got < count && Clock::now() < until) {
    Bytes b = ReadOnce(fd_, until);
    got += b.size();
    if (!b.empty()) reads.push_back(std::move(b));
  }
  return reads;
}

std::optional<TReply> TPtyClient::AwaitReply(Millis timeout) {
  const TimePoint until = Clock::now() + timeout;
  RxParser parser;
  std::optional<TReply> reply;
  // Returns at the first complete reply. Empty reads just loop back to check the deadline.
  while (!reply && Clock::now() < until) {
    const Bytes b = ReadOnce(fd_, until);
    if (b.empty()) continue;
    parser.Append(b);
    parser.ParseRxBuffer([&](std::uint8_t command, const Bytes& payload) { reply = TReply{command, payload}; });
  }
  return reply;
}

}  // namespace alvo::sim::test
