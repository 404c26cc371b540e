#include "sim/block_store.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "config/config_blocks.h"

namespace alvo::sim {

Bytes ToWindows1250(std::string_view utf8) {
  iconv_t cd = iconv_open("WINDOWS-1250", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::system_error(errno, std::generic_category(), "iconv_open");
  Bytes out(utf8.size(), '\0');  // never longer than its UTF-8
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
  const int error = errno;
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) throw std::system_error(error, std::generic_category(), "iconv");
  out.resize(out.size() - outLeft);
  return out;
}

namespace {

// Source k of the notification matrix: SMS byte 2k, voice byte 2k + 1; bit 7 is telephone 1.
Bytes PowerUpMatrix() {
  Bytes m(22, '\0');
  m[0] = '\xC0';  // IN1: SMS to telephones 1 and 2
  m[1] = '\x80';  // IN1: call telephone 1
  m[2] = '\x80';  // IN2: SMS to telephone 1
  m[10] = '\x80';  // T1: SMS to telephone 1
  m[14] = '\xC0';  // external supply: SMS to telephones 1 and 2
  m[16] = '\x80';  // DC supply: SMS to telephone 1
  return m;
}

}  // namespace

TBlockStore::TBlockStore() {
  const auto set = [this](int k, Bytes b) { blocks_[static_cast<std::size_t>(k - 1)] = std::move(b); };
  const auto text = [&](int k, std::string_view utf8) { WriteBlock(k, ToWindows1250(utf8)); };

  text(1, "5927");
  text(2, "+48501200777");  // ORANGE's centre
  text(3, "+48600100200");
  text(4, "+48601300400");
  // Telephones 3 and 4 unused.
  for (int i = 1; i <= 5; ++i) {
    text(6 + i, "Wejście " + std::to_string(i) + " OK");
    text(11 + i, "Alarm wejście " + std::to_string(i));
  }
  text(17, "ZAL1");
  text(18, "ZAL2");
  text(19, "WYL1");
  text(20, "WYL2");
  text(21, "ZAL3");
  text(22, "WYL3");
  text(23, "ZAL4");
  text(24, "WYL4");
  set(25, PowerUpMatrix());
  // OUT1 monostable; limits 10 SMS and 5 calls; output times 5 s; confirmation
  // SMS on; test every 24 h; no thresholds; status answer with T1, T2, EX, DC.
  set(26, BytesOf({0x08, 10, 5, 5, 5, 5, 5, 0x01, 24, 0, 0, 0, 0, 0x0F}));
  text(27, "Wykonano");
  text(28, "Test ALVO");
  text(29, "Brak zasilania");
  text(30, "Zasilanie OK");
  text(31, "Niskie napięcie");
  text(32, "Napięcie OK");
  text(33, "Temperatura T1 wysoka");
  text(34, "Temperatura T1 w normie");
  text(35, "Temperatura T1 niska");
  text(36, "Temperatura T2 wysoka");
  text(37, "Temperatura T2 w normie");
  text(38, "Temperatura T2 niska");
  set(kLimitsBlock, BytesOf({130, 136, 130, 136, 0, 0, 150, 105, 130, 136, 0, 30, 80}));
  text(40, "+48602951000");
  // Telephones 6 to 8 unused.
  text(44, "?");
  text(45, "Wilgotność wysoka");
  text(46, "Wilgotność w normie");
  text(47, "Wilgotność niska");
  text(48, "Temperatura T3 wysoka");
  text(49, "Temperatura T3 w normie");
  text(50, "Temperatura T3 niska");
}

const Bytes& TBlockStore::Block(int k) const {
  if (k < 1 || k > kConfigBlockCount) throw std::out_of_range("no configuration block " + std::to_string(k));
  return blocks_[static_cast<std::size_t>(k - 1)];
}

void TBlockStore::SetBlock(int k, Bytes contents) {
  if (k < 1 || k > kConfigBlockCount) throw std::out_of_range("no configuration block " + std::to_string(k));
  if (contents.size() > kMaxBlockBytes) contents.resize(kMaxBlockBytes);
  blocks_[static_cast<std::size_t>(k - 1)] = std::move(contents);
}

void TBlockStore::WriteBlock(int k, const Bytes& payload) {
  if (ConfigBlock(k).Encoding != TBlockEncoding::beText) {
    SetBlock(k, payload);
    return;
  }
  Bytes text = payload.substr(0, std::min(payload.find('\0'), kMaxBlockBytes - 1));
  text.push_back('\0');
  SetBlock(k, std::move(text));
}

int TBlockStore::SmsLimit() const {
  const Bytes& options = Block(26);
  return options.size() > 1 ? ByteAt(options, 1) : 0;
}

int TBlockStore::CallLimit() const {
  const Bytes& options = Block(26);
  return options.size() > 2 ? ByteAt(options, 2) : 0;
}

std::optional<TLimitBytes> TBlockStore::Limits() const {
  TLimitBytes limits;
  if (!DecodeLimitsBlock(Block(kLimitsBlock), limits)) return std::nullopt;
  return limits;
}

}  // namespace alvo::sim
