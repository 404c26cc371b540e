/*
 * Tests the configuration image with no window involved: BuildConfigFileImage turns a
 * TConfigFileImage into file bytes, ParseConfigFileImage turns bytes back into one, and
 * CheckImageFile judges only the magic and the check byte. EmptyTexts gives every byte field a
 * value of its own and every text a length of zero, so a field written at the wrong offset shows
 * up as a wrong byte. Row maps a field name to its index in ConfigFileFields, so each test can
 * address fields by name. The layout tests rebuild the expected bytes by hand, check byte
 * included, rather than trusting the builder.
 */
#include "files/config_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

namespace alvo {
namespace {

// A linear search by name. An unknown name records a failure and returns 0, the magic's row, so
// the test fails instead of indexing out of range.
std::size_t Row(std::string_view name) {
  for (std::size_t i = 0; i < kConfigFileFields; ++i)
    if (ConfigFileFields[i].name == name) return i;
  ADD_FAILURE() << "no field " << name;
  return 0;
}

Bytes WithCheckByte(Bytes bytes) {
  bytes.push_back(static_cast<char>(CheckByte(bytes)));
  return bytes;
}

// Every counted text empty; every other field a value of its own.
TConfigFileImage EmptyTexts() {
  TConfigFileImage image;
  image.fields[0].text = "akf";
  Bytes matrix;
  // The matrix bytes 0xC1 to 0xD6 differ from one another and from every other field value.
  for (int i = 1; i <= 22; ++i) matrix.push_back(static_cast<char>(0xC0 + i));
  image.fields[Row("notification matrix")].text = matrix;
  const struct {
    const char* field;
    int value;
  } bytes[] = {
      {"Out1Czas", 1},         {"Out2Czas", 2},         {"Out3Czas", 3},          {"Out4Czas", 4},
      {"Edit_LimitSMS", 10},   {"Edit_LimitVoice", 11}, {"IleTest", 24},          {"OutputModeFlags", 0x7F},
      {"Out4OptionFlags", 0x0F}, {"ComboOut1", 0},      {"ComboOut2", 3},         {"ComboOut3", 8},
      {"ComboOut4", 255},      {"StatusContentFlags", 0x3F}, {"T1Correction", 0x81}, {"T2Correction", 0x82},
      {"T3Correction", 0x83},  {"T1Min", 0x90},         {"T2Min", 0x91},          {"T3Min", 0x92},
      {"HumidityMin", 30},     {"T1Max", 0xA0},         {"T2Max", 0xA1},          {"T3Max", 0xA2},
      {"HumidityMax", 80},     {"ExtSupplyLevel", 150}, {"DcSupplyLevel", 105},   {"MiniCaFlags", 6},
  };
  for (const auto& b : bytes) image.fields[Row(b.field)].byte = static_cast<std::uint8_t>(b.value);
  return image;
}

TEST(ConfigFileImage, EmptyTextsGiveThe103ByteImage) {
  // The 3-byte magic, 25 zero length bytes for the texts before the matrix, then the matrix length
  // 0x16 (22).
  Bytes expected = "akf" + Bytes(25, '\0') + '\x16';
  for (int i = 1; i <= 22; ++i) expected.push_back(static_cast<char>(0xC0 + i));
  expected += BytesOf({1, 2, 3, 4, 10, 11, 24});  // times, daily limits, test period
  expected += BytesOf({0x7F, 0x0F});               // OutputModeFlags, Out4OptionFlags
  expected += BytesOf({0, 3, 8, 255});             // thresholds
  expected += BytesOf({0x3F});                     // StatusContentFlags
  // The length bytes of the 23 empty texts that follow the flags.
  expected += Bytes(23, '\0');
  // TFileLimits: corrections, minimums, maximums, supply levels.
  expected += BytesOf({0x81, 0x82, 0x83, 0x90, 0x91, 0x92, 30, 0xA0, 0xA1, 0xA2, 80, 150, 105});
  expected += BytesOf({6});  // MiniCaFlags
  // The check byte is the XOR of all earlier bytes, computed here independently of CheckByte.
  std::uint8_t x = 0;
  for (char c : expected) x ^= static_cast<std::uint8_t>(c);
  expected.push_back(static_cast<char>(x));

  const Bytes built = BuildConfigFileImage(EmptyTexts());
  ASSERT_EQ(built.size(), kEmptyConfigImageSize);
  // Comparing byte by byte reports the first offset that differs, not just the fact that the
  // images differ.
  for (std::size_t i = 0; i < built.size(); ++i)
    EXPECT_EQ(ByteAt(built, i), ByteAt(expected, i)) << "byte " << i;
  EXPECT_EQ(ParseConfigFileImage(built), EmptyTexts());
}

TEST(ConfigFileImage, LimitRowsStandInTheFileOrderOfTheLimitTable) {
  std::size_t k = 0;
  for (const TFileField& field : ConfigFileFields) {
    if (field.kind != TFileFieldKind::fkFileLimit) continue;
    // The limit rows must appear in ConfigFileFields in LimitTable's fileOffset order, 0 up to
    // kFileLimitsSize-1, and under the same names.
    EXPECT_EQ(LimitTable[field.limit].fileOffset, k) << field.name;
    EXPECT_STREQ(LimitTable[field.limit].name, field.name);
    ++k;
  }
  EXPECT_EQ(k, kFileLimitsSize);
}

TEST(ConfigFileImage, EveryTextAt255BytesGivesTheLargestImage) {
  TConfigFileImage image = EmptyTexts();
  for (std::size_t i = 0; i < kConfigFileFields; ++i)
    if (ConfigFileFields[i].kind == TFileFieldKind::fkCountedText) image.fields[i].text = Bytes(255, char('A' + i % 26));
  const Bytes built = BuildConfigFileImage(image);
  // The empty image has 48 counted texts (25 + 23), and each one now adds 255 bytes: 103 + 48 ×
  // 255.
  EXPECT_EQ(built.size(), 103u + 48u * 255u);
  EXPECT_EQ(ParseConfigFileImage(built), image);
}

TEST(ConfigFileImage, TextLongerThan255BytesKeepsItsFirst255) {
  TConfigFileImage image = EmptyTexts();
  image.fields[Row("Edit_IN1A")].text = Bytes(300, 'x');
  const auto parsed = ParseConfigFileImage(BuildConfigFileImage(image));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->fields[Row("Edit_IN1A")].text, Bytes(255, 'x'));
}

TEST(ConfigFileImage, AnyImageParsesBackToItself) {
  // A fixed seed makes every run produce the same 200 images.
  std::mt19937 rng(4101);
  for (int round = 0; round < 200; ++round) {
    TConfigFileImage image;
    for (std::size_t i = 0; i < kConfigFileFields; ++i) {
      TFileFieldValue& v = image.fields[i];
      switch (ConfigFileFields[i].kind) {
        case TFileFieldKind::fkMagic: v.text = "akf"; break;
        case TFileFieldKind::fkCountedText:
        case TFileFieldKind::fkNotifyMatrix: {
          const bool matrix = ConfigFileFields[i].kind == TFileFieldKind::fkNotifyMatrix;
          // Matrix lengths run from 22 to 41 and text lengths from 0 to 255.
          v.text.resize(matrix ? 22 + rng() % 20 : rng() % 256);
          for (char& c : v.text) c = static_cast<char>(rng());  // zero bytes included
          break;
        }
        default: v.byte = static_cast<std::uint8_t>(rng()); break;
      }
    }
    std::size_t end = 0;
    const Bytes built = BuildConfigFileImage(image);
    EXPECT_EQ(ParseConfigFileImage(built, &end), image) << "round " << round;
    // end is where the parse stopped, which must be the check byte's offset.
    EXPECT_EQ(end, built.size() - 1);
  }
}

TEST(ConfigFileImage, LongerMatrixAndBytesBeforeTheCheckByteAreAccepted) {
  TConfigFileImage image = EmptyTexts();
  image.fields[Row("notification matrix")].text = Bytes(30, '\x55');
  Bytes built = BuildConfigFileImage(image);
  // Four extra bytes go in before the check byte, and the check byte is recomputed so the file
  // still passes.
  built.insert(built.size() - 1, "tail");
  built.back() = static_cast<char>(CheckByte(built.substr(0, built.size() - 1)));
  std::size_t end = 0;
  const auto parsed = ParseConfigFileImage(built, &end);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->fields[Row("notification matrix")].text, Bytes(30, '\x55'));
  EXPECT_EQ(parsed->fields[Row("MiniCaFlags")].byte, 6) << "the field after the matrix follows its length byte";
  // The parse stops before "tail", which leaves 4 tail bytes plus the check byte: size - 5.
  EXPECT_EQ(end, built.size() - 5);
}

TEST(ConfigFileImage, FieldsThatDoNotFitBeforeTheCheckByteAreRefused) {
  const Bytes good = BuildConfigFileImage(EmptyTexts());
  const Bytes body = good.substr(0, good.size() - 1);
  // The matrix length byte follows the 3-byte magic and the 25 texts before it.
  const std::size_t matrixAt = 3 + 25;
  Bytes shortMatrix = body;
  shortMatrix[matrixAt] = 21;
  shortMatrix.erase(matrixAt + 1, 1);
  Bytes textTooLong = body;
  textTooLong[3] = 1;  // the password claims the byte after it
  Bytes lastTextTooLong = body;
  // From the end, the body holds MiniCaFlags (1 byte), then the 13 limit bytes before it, so size
  // - 15 is the status keyword's length byte.
  lastTextTooLong[body.size() - 15] = 1;  // the status keyword, just before TFileLimits
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"nothing", ""},
      {"the magic alone", "akf"},
      {"magic and check byte", WithCheckByte("akf")},
      {"one byte short", WithCheckByte(body.substr(0, body.size() - 1))},
      {"cut in the matrix", WithCheckByte(body.substr(0, matrixAt + 5))},
      {"matrix of 21 bytes", WithCheckByte(shortMatrix)},
      {"a text one byte too long", WithCheckByte(textTooLong)},
      {"the last text one byte too long", WithCheckByte(lastTextTooLong)},
      {"length 255 near the end", WithCheckByte(body.substr(0, 10) + '\xff')},
  };
  // Each case must return an empty optional: a parse never yields a partial image.
  for (const auto& c : cases) EXPECT_FALSE(ParseConfigFileImage(c.file)) << c.what;
}

TEST(ConfigFileCheck, MagicAndCheckByteAreTestedApart) {
  const Bytes good = BuildConfigFileImage(EmptyTexts());
  Bytes wrongCheck = good;
  wrongCheck.back() ^= 0x40;
  const struct {
    const char* what;
    Bytes file;
    std::string_view magic;
    bool magicOk, checkOk;
  } cases[] = {
      {"a good file", good, "akf", true, true},
      {"magic of a firmware file", good, "afw", false, true},
      {"upper-case magic", WithCheckByte("AKF" + Bytes(10, '\0')), "akf", false, true},
      {"wrong check byte", wrongCheck, "akf", true, false},
      {"both", WithCheckByte("xyz").substr(0, 3) + '\x01', "akf", false, false},
      {"four bytes", WithCheckByte("akf"), "akf", true, true},
  };
  for (const auto& c : cases) {
    // The magic and the check byte are judged separately, so a caller can report each one on its
    // own.
    const TFileCheck check = CheckImageFile(c.file, c.magic);
    EXPECT_EQ(check.magicOk, c.magicOk) << c.what;
    EXPECT_EQ(check.checkByteOk, c.checkOk) << c.what;
  }
}

}  // namespace
}  // namespace alvo
