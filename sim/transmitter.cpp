/*
 * Plans how the controller's replies go out as timed segments in queue_, kept in the order they
 * were queued. Queue puts optional noise before each reply, starts it no sooner than lineFreeAt_
 * (the end of the last planned write), and cuts it into one-byte segments when the line is paced
 * or split or the write is an acknowledgement. The server takes segments with TakeDue once NextDue
 * has passed, and each take moves the next segment to its minGap after the write, so a late write
 * delays the rest. A restart write drops all writes not yet begun, and Arrival paces the other
 * direction on its own clock, receivedUntil_.
 */
#include "sim/transmitter.h"

#include <algorithm>

#include "link/frame_codec.h"

namespace alvo::sim {

Bytes TTransmitter::Noise() {
  Bytes noise;
  std::uniform_int_distribution<int> byte(0, 255);
  // Start bytes are drawn again, so the noise has exactly noiseBytes bytes and holds a start byte
  // only when noiseWithStart puts one first.
  while (noise.size() < options_.noiseBytes) {
    const int b = byte(rng_);
    if (b != kDeviceStart) noise.push_back(static_cast<char>(b));
  }
  if (options_.noiseWithStart && !noise.empty()) noise[0] = static_cast<char>(kDeviceStart);
  return noise;
}

std::vector<std::size_t> TTransmitter::Queue(const std::vector<TSimWrite>& writes, TimePoint now) {
  const auto byteTime = std::chrono::duration_cast<Clock::duration>(kByteTime);
  const auto splitGap = std::chrono::duration_cast<Clock::duration>(options_.splitGap);
  std::vector<std::size_t> lost;
  for (const TSimWrite& w : writes) {
    if (w.kind == TSimWrite::wkRestart) {
      for (std::size_t entry : DropUnbegun(now)) lost.push_back(entry);
      continue;
    }
    const bool alone = w.kind == TSimWrite::wkBootAck;
    const Bytes bytes = alone || w.kind == TSimWrite::wkNoise ? w.bytes : Noise() + w.bytes;
    // Whatever its delay, a reply waits for the line, so two replies asked for at once go out one
    // after the other.
    TimePoint at = std::max(now + options_.replyDelay + w.delay, lineFreeAt_);
    if (alone) at = std::max(at, lineFreeAt_ + kAloneGap);
    if (w.kind == TSimWrite::wkGluedAck) {
      lineFreeAt_ = at;
      // A glued acknowledgement is a single segment, due once its last byte has crossed a paced
      // line.
      if (options_.paced) lineFreeAt_ += bytes.size() * byteTime;
      Push(lineFreeAt_, bytes, {}, w, true);
    } else if (alone || options_.paced || options_.split) {
      const auto step = options_.paced ? byteTime : splitGap;
      // On a paced line a byte is there once its ten bits have gone over.
      const auto first = options_.paced ? step : Clock::duration{};
      const auto gap = alone ? kAloneGap : options_.split && !options_.paced ? splitGap : Clock::duration{};
      // For example, on a paced line three bytes are due at at+2083 µs, at+4166 µs and at+6249 µs,
      // and the line is free at the last of these.
      for (std::size_t i = 0; i < bytes.size(); ++i) Push(at + first + i * step, bytes.substr(i, 1), gap, w, i == 0);
      lineFreeAt_ = at + bytes.size() * step;
    } else {
      Push(at, bytes, {}, w, true);
      lineFreeAt_ = at;
    }
    if (alone) {
      lineFreeAt_ += kAloneGap;
      afterAck_ = true;
    }
  }
  return lost;
}

// A write that has begun goes out whole; everything queued behind it is lost.
std::vector<std::size_t> TTransmitter::DropUnbegun(TimePoint now) {
  const auto first = std::find_if(queue_.begin(), queue_.end(), [](const TSegment& s) { return s.begins; });
  std::vector<std::size_t> lost;
  for (auto s = first; s != queue_.end(); ++s)
    if (s->begins && s->disturbance) lost.push_back(*s->disturbance);
  // Segments before the first one that begins a write belong to a write already begun, so they
  // stay; with none begun, nothing is dropped.
  if (first == queue_.end()) return lost;
  queue_.erase(first, queue_.end());
  // With the queue empty, the line counts as free at once, so replies after the restart are not
  // held behind the dropped ones.
  lineFreeAt_ = queue_.empty() ? std::min(lineFreeAt_, now) : queue_.back().due;
  return lost;
}

TimePoint TTransmitter::Arrival(std::size_t bytes, TimePoint now) {
  if (!options_.paced) return now;
  // For example, two 4-byte writes made at the same now arrive at now+8332 µs and now+16664 µs.
  receivedUntil_ = std::max(receivedUntil_, now) + bytes * std::chrono::duration_cast<Clock::duration>(kByteTime);
  return receivedUntil_;
}

void TTransmitter::Push(TimePoint due, Bytes bytes, Clock::duration minGap, const TSimWrite& write, bool begins) {
  if (afterAck_) {
    minGap = std::max<Clock::duration>(minGap, kAloneGap);
    afterAck_ = false;
  }
  if (options_.paced) minGap = std::max<Clock::duration>(minGap, bytes.size() * kByteTime);
  queue_.push_back({due, std::move(bytes), minGap, write.disturbance, begins});
}

std::optional<TimePoint> TTransmitter::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().due;
}

std::vector<TSegment> TTransmitter::TakeDue(TimePoint now) {
  std::vector<TSegment> due;
  // After each take, Written pushes the next segment to now plus its minGap, so whenever that gap
  // is nonzero a call returns only one segment.
  while (!queue_.empty() && queue_.front().due <= now) {
    due.push_back(std::move(queue_.front()));
    queue_.pop_front();
    Written(now);
  }
  return due;
}

void TTransmitter::Written(TimePoint at) {
  if (!queue_.empty()) queue_.front().due = std::max(queue_.front().due, at + queue_.front().minGap);
}

}  // namespace alvo::sim
