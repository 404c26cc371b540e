#pragma once
// What the sim tests share: frames as the program would send them, replies
// read back with the program's own parser, and a plain POSIX client for the
// pseudo-terminal.
#include <optional>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "sim/controller.h"
#include "sim/sim_clock.h"
#include "sim/transmitter.h"

namespace alvo::sim::test {

Bytes Request(std::uint8_t command, const Bytes& payload);

struct TReply {
  int command;
  Bytes payload;
  bool operator==(const TReply&) const = default;
};

// Everything queued on the line, each taken the moment it falls due.
std::vector<TSegment> Drain(TTransmitter& line);
Bytes JoinedBytes(const std::vector<TSegment>& segments);

// Every reply the program's parser takes from these bytes, fed one delivery at a time.
std::vector<TReply> ParseReplies(const std::vector<Bytes>& deliveries);
std::vector<TReply> RepliesIn(const std::vector<TSimWrite>& writes);

// The slave side as the program uses it: raw, 4800 baud, no controlling terminal.
class TPtyClient {
 public:
  explicit TPtyClient(const std::string& path);
  ~TPtyClient();
  TPtyClient(const TPtyClient&) = delete;
  TPtyClient& operator=(const TPtyClient&) = delete;

  void Write(const Bytes& bytes);
  void Send(std::uint8_t command, const Bytes& payload) { Write(Request(command, payload)); }
  // Each read() that returned bytes before the time ran out.
  std::vector<Bytes> ReadFor(Millis time);
  // The first reply frame, reading until it is complete or the time runs out.
  std::optional<TReply> AwaitReply(Millis timeout);
  // Bytes until count have come or the time runs out, as the reads delivered them.
  std::vector<Bytes> ReadBytes(std::size_t count, Millis timeout);

 private:
  int fd_ = -1;
};

}  // namespace alvo::sim::test
