/*
 * Turns the alvo-sim argument list into a TCommandLine, and formats one log line per received
 * frame. ParseCommandLine walks the arguments once, left to right, and takes an option's value
 * from the argument after it. Numeric values go through Number and lists through Items and the
 * helpers built on them; each throws TUsageError naming the option and what it expected. A
 * repeated option replaces its earlier value, lists included, so the last use wins. FrameLogLine
 * does not depend on parsing and only reads a frame already received.
 */
#include "sim/cli.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

namespace alvo::sim {

// The defaults named in this text live in TControllerOptions and its constants, not here, so
// changing a default means changing both.
const char* const kUsage =
    "Usage: alvo-sim [options]\n"
    "A simulated ALVO controller on a pseudo-terminal. Prints the device path as\n"
    "its first line and serves until SIGINT, SIGTERM or SIGHUP (its terminal\n"
    "closed), then removes its --link and exits with 0. Should serving fail, it\n"
    "says why on stderr, removes its --link and exits with 1.\n"
    "\n"
    "  --password CODE     access password at power-up (default 5927, the shipped\n"
    "                      default access code; scripts/run.sh passes the build's)\n"
    "  --version-char C    firmware version character in the login reply (default 3)\n"
    "  --instant           send replies at once instead of at 4800 baud\n"
    "  --silent CMD,...    never answer these commands (they are still acted on)\n"
    "  --silent-after N    answer the first N frames, then nothing\n"
    "  --bad-sum CMD,...   answer these commands with a wrong sum\n"
    "  --split             write each reply byte on its own, a few ms apart\n"
    "  --noise N           send N junk bytes (no \"t\") before each reply\n"
    "  --noise-with-t      let the junk begin with a \"t\"\n"
    "  --delay MS          hold every answer back by MS milliseconds\n"
    "  --poor-line SEED    answer as over a poor long cable, drawn from SEED (the same\n"
    "                      seed and frames, the same line); of the replies: 5% lost,\n"
    "                      10% late by up to 4 s, 3% held 3.2 to 3.8 s past the request\n"
    "                      with its resends unanswered (the program gives up at 3 s;\n"
    "                      longer waits in proportion), 5% with a wrong sum, 5% after\n"
    "                      1 to 4 stray bytes (half with a \"t\"), 5% twice; replies\n"
    "                      keep their order, a restart loses those not yet begun, and\n"
    "                      bootloader acknowledgements are left alone\n"
    "  --drop-acks N       do not send the first N bootloader acknowledgements\n"
    "  --drop-ack-at N,... do not send these acknowledgements (counted from 0)\n"
    "  --glue-ack-at N,... send these acknowledgements glued to a stray byte\n"
    "  --late-ack-at N,... send these acknowledgements late: only once the next frame\n"
    "                      has come in, just before its own answer\n"
    "  --hold-ack-at N:MS,...\n"
    "                      send acknowledgement N (counted from 0) MS milliseconds\n"
    "                      after its block came in, as a bootloader slow to write it;\n"
    "                      blocks are written one after the other, so one that came\n"
    "                      in meanwhile is acknowledged after it\n"
    "  --lose-frame-at CMD:N,...\n"
    "                      lose frame N (counted from 0) of command CMD on the line, as\n"
    "                      noise would: the controller never sees it, nor does --log\n"
    "  --firmware-out FILE write the firmware of each completed upload to FILE (by way\n"
    "                      of FILE.part); an end command with no block since the\n"
    "                      restart leaves FILE as it is; refused at start unless it\n"
    "                      can be written\n"
    "  --boot-window MS    how long the bootloader waits for a first block (default 2500)\n"
    "  --modem-step MS     time per GSM modem start-up state (default 300)\n"
    "  --steady            keep the status still but for the modem's start-up\n"
    "  --log FILE          write a line for every frame received\n"
    "  --link PATH         also make PATH a symbolic link to the device\n"
    "  --help              show this text\n";

namespace {

// Parses the whole text as a base-10 long within [low, high]. from_chars must consume every
// character, so "12x", " 12" and "+12" fail, as do an empty text and a value out of range.
// Example: Number("--noise", "1001", 0, 1000) reads 1001, fails value > high and throws "--noise:
// expected a number from 0 to 1000, got "1001"".
long Number(const std::string& option, const std::string& text, long low, long high) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high)
    throw TUsageError(option + ": expected a number from " + std::to_string(low) + " to " + std::to_string(high) +
                      ", got \"" + text + "\"");
  return value;
}

// "A,B,C": each item between the commas, empty ones too.
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // At the last item find returns npos; substr clamps the count to the rest of the string, so
    // the item runs to the end. Example: "3,,7" gives "3", "" and "7", and "" gives one empty
    // item, which Number then rejects.
    items.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return items;
    from = comma + 1;
  }
}

// Duplicates collapse and the result comes out sorted; any bad item throws before anything is
// returned.
std::set<long> Numbers(const std::string& option, const std::string& text, long low, long high) {
  std::set<long> numbers;
  for (const std::string& item : Items(text)) numbers.insert(Number(option, item, low, high));
  return numbers;
}

// "A:B,C:D": each item's two numbers, from 0 up to their highs.
std::vector<std::pair<long, long>> Pairs(const std::string& option, const std::string& text, long highFirst,
                                         long highSecond) {
  std::vector<std::pair<long, long>> pairs;
  for (const std::string& item : Items(text)) {
    // Only the first colon splits, so in "1:2:3" the text "2:3" goes to Number and is rejected.
    // Example: "4:1500" gives the pair (4, 1500).
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos)
      throw TUsageError(option + ": expected two numbers joined by \":\", got \"" + item + "\"");
    pairs.emplace_back(Number(option, item.substr(0, colon), 0, highFirst),
                       Number(option, item.substr(colon + 1), 0, highSecond));
  }
  return pairs;
}

// Command codes are single bytes; limiting them to 0..255 lets the narrowing cast keep every
// value.
std::set<std::uint8_t> Commands(const std::string& option, const std::string& text) {
  std::set<std::uint8_t> commands;
  for (long n : Numbers(option, text, 0, 255)) commands.insert(static_cast<std::uint8_t>(n));
  return commands;
}

// Acknowledgement indices are capped at one million, so the cast to unsigned is exact.
std::set<unsigned> Acks(const std::string& option, const std::string& text) {
  std::set<unsigned> acks;
  for (long n : Numbers(option, text, 0, 1'000'000)) acks.insert(static_cast<unsigned>(n));
  return acks;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine cl;
  TControllerOptions& c = cl.options.controller;
  TLineOptions& line = cl.options.line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next argument by advancing i, so the loop does not see it again. A value that
    // looks like an option, as in "--log --instant", is still taken as the value.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw TUsageError(a + ": missing value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--password") {
      c.password = value();
    } else if (a == "--version-char") {
      const std::string& v = value();
      // Exactly one byte is accepted, so a character that takes several bytes in UTF-8 is refused.
      if (v.size() != 1) throw TUsageError(a + ": expected one character");
      c.versionChar = v[0];
    } else if (a == "--instant") {
      line.paced = false;
    } else if (a == "--silent") {
      c.silentCommands = Commands(a, value());
    } else if (a == "--silent-after") {
      c.silentAfter = static_cast<std::size_t>(Number(a, value(), 0, 1'000'000'000));
    } else if (a == "--bad-sum") {
      c.badSumCommands = Commands(a, value());
    } else if (a == "--split") {
      line.split = true;
    } else if (a == "--noise") {
      line.noiseBytes = static_cast<std::size_t>(Number(a, value(), 0, 1000));
    } else if (a == "--noise-with-t") {
      line.noiseWithStart = true;
    } else if (a == "--delay") {
      line.replyDelay = Millis(Number(a, value(), 0, 600'000));
    } else if (a == "--poor-line") {
      // Each use starts a fresh TPoorLine with only the seed set and its other fields at their
      // defaults. The range covers every uint32_t, so the cast loses nothing.
      c.poorLine = TPoorLine{.seed = static_cast<std::uint32_t>(Number(a, value(), 0, 4'294'967'295))};
    } else if (a == "--drop-acks") {
      c.dropAcks = static_cast<unsigned>(Number(a, value(), 0, 1'000'000));
    } else if (a == "--drop-ack-at") {
      c.dropAckAt = Acks(a, value());
    } else if (a == "--glue-ack-at") {
      c.glueAckAt = Acks(a, value());
    } else if (a == "--late-ack-at") {
      c.lateAckAt = Acks(a, value());
    } else if (a == "--hold-ack-at") {
      // Cleared first so that a repeated option replaces the earlier list. Within one list, a
      // later pair for the same acknowledgement overwrites an earlier one: "2:100,2:500" holds
      // acknowledgement 2 for 500 ms.
      c.holdAckAt.clear();
      for (const auto& [ack, ms] : Pairs(a, value(), 1'000'000, 600'000))
        c.holdAckAt[static_cast<unsigned>(ack)] = Millis(ms);
    } else if (a == "--lose-frame-at") {
      // Items for the same command accumulate: "10:0,10:3" loses the first and fourth frames of
      // command 10.
      c.lostFrames.clear();
      for (const auto& [command, n] : Pairs(a, value(), 255, 1'000'000))
        c.lostFrames[static_cast<std::uint8_t>(command)].insert(static_cast<unsigned>(n));
    } else if (a == "--firmware-out") {
      cl.firmwarePath = value();
    } else if (a == "--boot-window") {
      c.bootWindow = Millis(Number(a, value(), 0, 600'000));
    } else if (a == "--modem-step") {
      c.modemStep = Millis(Number(a, value(), 0, 600'000));
    } else if (a == "--steady") {
      c.steadyStatus = true;
    } else if (a == "--log") {
      cl.logPath = value();
    } else if (a == "--link") {
      cl.linkPath = value();
    } else {
      // Anything not matched above, a positional argument included, is a usage error.
      throw TUsageError("unknown option \"" + a + "\"");
    }
  }
  return cl;
}

std::string FrameLogLine(const TReceivedFrame& frame, TimePoint start) {
  char head[96];
  const double seconds = std::chrono::duration<double>(frame.time - start).count();
  std::snprintf(head, sizeof head, "%.3f %s cmd=%u len=%zu", seconds,
                frame.mode == TControllerMode::cmBootloader ? "bootloader" : "normal", unsigned{frame.command},
                frame.payload.size());
  std::string line = head;
  // Each payload byte adds a space and two uppercase hex digits; hex holds those three characters
  // plus the terminator. An empty payload ends the line at len=0.
  for (unsigned char b : frame.payload) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b);
    line += hex;
  }
  return line;
}

}  // namespace alvo::sim
