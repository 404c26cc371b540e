#pragma once
// Holds the simulated controller's answers until the test lets them go: the
// serving thread waits in the frame observer when it has received a frame of
// a held command, so nothing more goes out on the line until then. Ordering
// the line this way, rather than by delays, holds on a loaded machine.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "sim/pty_server.h"

namespace alvo::test {

class HeldReplies {
 public:
  // Takes the server's frame observer for the server's whole life.
  explicit HeldReplies(sim::TPtyServer& server) : state_(std::make_shared<State>()) {
    server.SetFrameObserver([state = state_](const sim::TReceivedFrame& frame) {
      std::unique_lock lock(state->mutex);
      if (!state->held.contains(frame.command)) return;
      ++state->heldFrames;
      state->changed.notify_all();
      // A test that never lets go fails instead of hanging.
      if (!state->changed.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return !state->held.contains(frame.command); }))
        ADD_FAILURE() << "the answer to command " << int(frame.command) << " was held for 10 s";
      state->held.erase(frame.command);
    });
  }
  ~HeldReplies() { ReleaseAll(); }
  HeldReplies(const HeldReplies&) = delete;
  HeldReplies& operator=(const HeldReplies&) = delete;

  // From the next frame of the command on.
  void Hold(std::uint8_t command) {
    std::lock_guard lock(state_->mutex);
    state_->held.insert(command);
  }
  void Release(std::uint8_t command) {
    std::lock_guard lock(state_->mutex);
    state_->held.erase(command);
    state_->changed.notify_all();
  }
  void ReleaseAll() {
    std::lock_guard lock(state_->mutex);
    state_->held.clear();
    state_->changed.notify_all();
  }
  // Holds the next frame of the command and runs `action` from the event loop
  // once the controller has it: inside that request's wait, before its answer.
  void WhenHeld(std::uint8_t command, QObject* context, std::function<void()> action) {
    const int before = HeldFrames();
    Hold(command);
    auto* watch = new QTimer(context);
    QObject::connect(watch, &QTimer::timeout, [this, watch, before, action = std::move(action)] {
      if (HeldFrames() == before) return;
      watch->stop();
      watch->deleteLater();
      action();
    });
    watch->start(1);
  }
  // Frames whose answers have been held so far.
  int HeldFrames() const {
    std::lock_guard lock(state_->mutex);
    return state_->heldFrames;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::uint8_t> held;
    int heldFrames = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace alvo::test
