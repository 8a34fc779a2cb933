/*
 * Tests the decoders that turn WAV and Ogg Vorbis bytes into interleaved stereo floats at the
 * mixer's rate. WAV input is built in memory by make_wav, while Ogg input is a recorded tone whose
 * header fields are changed in place. Both decoders must refuse sample rates outside 1000 to
 * 384000 Hz and broken headers, yet keep the whole audio of a file that was cut short.
 */
#include "platform/audio/audio_stream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "core/files.h"

namespace quarn {
namespace {

// A minimal RIFF/WAVE file in memory.
std::string make_wav(int channels, int rate, int bits, int format, const std::vector<std::int32_t>& samples) {
  // RIFF numbers are little-endian, so the lowest byte is written first whatever the machine's own
  // order.
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string data;
  for (auto s : samples) {
    // Writes the low bits / 8 bytes of each value, lowest first: -32768 at 16 bits becomes 00 80.
    // Stereo input must already alternate left and right.
    for (int b = 0; b < bits / 8; ++b) data += static_cast<char>((static_cast<std::uint32_t>(s) >> (8 * b)) & 0xFF);
  }
  // The 16 bytes of a plain format chunk: format, channels, rate, bytes per second, bytes per
  // frame, bits per sample.
  std::string fmt = u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                    u32(static_cast<std::uint32_t>(rate)) +
                    u32(static_cast<std::uint32_t>(rate * channels * bits / 8)) +
                    u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(static_cast<std::uint16_t>(bits));
  // The format chunk's contents start at byte 20, after RIFF, a size, WAVE, "fmt " and another
  // size. The tests below that change single bytes rely on this.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                     u32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(DecodeWav, SampleFormatsBecomeStereoFloats) {
  struct Case {
    const char* name;
    int channels, bits, format;
    std::vector<std::int32_t> raw;
    float left0, right0;
  };
  // Each first sample is half of full scale: 16384 / 32768, 0x400000 / 0x800000 and, as 8-bit WAV
  // is unsigned around 128, (192 - 128) / 128. Mono input must appear in both channels.
  const Case cases[] = {
      {"mono 16", 1, 16, 1, {16384, -32768}, 0.5f, 0.5f},
      {"stereo 16", 2, 16, 1, {16384, -16384, 0, 0}, 0.5f, -0.5f},
      {"mono 8", 1, 8, 1, {192, 64}, 0.5f, 0.5f},
      {"mono 24", 1, 24, 1, {0x400000, 0}, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    const auto s = decode_wav(make_wav(c.channels, 48000, c.bits, c.format, c.raw), 48000);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->rate, 48000);
    EXPECT_FLOAT_EQ(s->samples[0], c.left0) << c.name;
    EXPECT_FLOAT_EQ(s->samples[1], c.right0) << c.name;
  }
}

TEST(DecodeWav, ResamplesToTheMixerRate) {
  // One second of sound at 24000 Hz, which must still last one second at 48000 Hz.
  std::vector<std::int32_t> raw(24000, 1000);
  const auto s = decode_wav(make_wav(1, 24000, 16, 1, raw), 48000);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frames(), 48000u);
}

TEST(DecodeWav, MalformedFilesAreRefused) {
  const std::string good = make_wav(1, 48000, 16, 1, {1, 2, 3});
  std::string bad_format = good;
  // Byte 20 is the low byte of the format code, and byte 22 below is that of the channel count.
  bad_format[20] = 2;  // ADPCM
  std::string zero_channels = good;
  zero_channels[22] = 0;
  // The first 30 bytes end inside the format chunk. The last entry has a RIFF tag but the wrong
  // form type.
  const std::string cases[] = {"", "RIFF", good.substr(0, 30), bad_format, zero_channels, "RIFF0000WAVX"};
  for (const auto& c : cases) EXPECT_FALSE(decode_wav(c, 48000)) << c.size();
  // A data chunk cut short still plays what is there.
  const auto cut = decode_wav(good.substr(0, good.size() - 2), 48000);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames(), 2u);
}

TEST(DecodeWav, FloatSamplesThatAreNotNumbersBecomeSilenceAndTheRestAreClamped) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinities become silence like NaN and are not clamped to full scale; only finite values
  // beyond 1 are clamped.
  const float in[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 2.0f, -3.0f, 0.25f};
  const float out[] = {0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.25f};
  std::vector<std::int32_t> raw;
  // Keeps the exact bits of the float, which make_wav then writes out as four bytes.
  for (float v : in) raw.push_back(std::bit_cast<std::int32_t>(v));
  // Format 3 is IEEE float.
  const auto s = decode_wav(make_wav(1, 48000, 32, 3, raw), 48000);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->frames(), std::size(in));
  for (std::size_t i = 0; i < std::size(in); ++i) {
    EXPECT_EQ(s->samples[2 * i], out[i]) << i;
    EXPECT_EQ(s->samples[2 * i + 1], out[i]) << i;
  }
}

TEST(DecodeWav, RatesOutsideTheRangeAndSoundsPastTheCapAreRefused) {
  std::string error;
  // 999 and 384001 lie one step outside the accepted range at either end.
  for (int rate : {1, 999, 384001}) {
    EXPECT_FALSE(decode_wav(make_wav(1, rate, 16, 1, {1, 2}), 48000, &error)) << rate;
    EXPECT_NE(error.find("sample rate"), std::string::npos) << error;
  }
  // At 1000 Hz every frame becomes 48 at the mixer's rate: this many frames are one past the cap.
  const std::size_t frames = kMaxDecodedSamples / 2 / 48 + 1;
  // 8 bits keep the input at one byte per frame, and 128 is silence in that format.
  EXPECT_FALSE(decode_wav(make_wav(1, 1000, 8, 1, std::vector<std::int32_t>(frames, 128)), 48000, &error));
  EXPECT_NE(error.find("cap"), std::string::npos) << error;
}

// The tone fixture (mono, 22050 Hz) and copies of it with one header field changed: the identification
// header on the first page, the comment header on the second, each page's checksum made good again so
// that only the field is wrong.
class DecodeOgg : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto bytes = read_file(std::string(QUARN_TEST_FIXTURES) + "/audio/tone_440hz_100ms.ogg");
    ASSERT_TRUE(bytes);
    tone_ = *bytes;
    const std::size_t second = page_end(0);
    // The sample rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the
    // channel count (1): 12 bytes in all.
    rate_at_ = page_body(0) + 12;
    // Past the type byte and "vorbis" comes the vendor text's length, then the text, then the
    // comment count. The count's place therefore depends on the length read here.
    const std::size_t comments = page_body(second) + 7;
    comment_count_at_ = comments + 4 + read_u32(comments);
  }

  std::size_t page_body(std::size_t page) const {
    // An Ogg page header has 27 fixed bytes. The last of them gives the number of entries in the
    // segment table, which stands between the header and the body.
    return page + 27 + static_cast<unsigned char>(tone_[page + 26]);
  }
  std::size_t page_end(std::size_t page) const {
    std::size_t size = 0;
    // The body's size is stored nowhere as one number; it is the sum of the segment table's
    // entries.
    for (std::size_t i = page + 27; i < page_body(page); ++i) size += static_cast<unsigned char>(tone_[i]);
    return page_body(page) + size;
  }
  std::uint32_t read_u32(std::size_t at) const {
    std::uint32_t v = 0;
    // Goes from the highest byte down, so each shift makes room for the next lower one.
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(tone_[at + static_cast<std::size_t>(b)]);
    return v;
  }

  // The fixture with a little-endian field set and the checksum of its page renewed.
  std::string with_field(std::size_t at, std::uint32_t value) const {
    // Offsets are read from the unchanged tone_, which holds because a field inside a page body
    // does not alter the page layout.
    std::string file = tone_;
    for (std::size_t b = 0; b < 4; ++b) file[at + b] = static_cast<char>(value >> (8 * b) & 0xFF);
    // Walks page by page to the one that holds the field; `at` must lie inside the file.
    std::size_t page = 0;
    while (page_end(page) <= at) page = page_end(page);
    // The checksum is defined over the page with its own four bytes set to zero, so they are
    // cleared before the sum is taken.
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(page + 22), 4, '\0');
    std::uint32_t crc = 0;  // Ogg's CRC-32: polynomial 0x04c11db7, not reflected, from 0
    for (std::size_t i = page; i < page_end(page); ++i) {
      crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])) << 24;
      for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
    }
    for (std::size_t b = 0; b < 4; ++b) file[page + 22 + b] = static_cast<char>(crc >> (8 * b) & 0xFF);
    return file;
  }

  // The untouched file. The tests work on copies, so both offsets below stay valid.
  std::string tone_;
  // Byte offsets into tone_, worked out by SetUp from the page structure.
  std::size_t rate_at_ = 0;
  std::size_t comment_count_at_ = 0;
};

TEST_F(DecodeOgg, DecodesAToneAndRefusesGarbage) {
  const auto s = load_audio_file(std::string(QUARN_TEST_FIXTURES) + "/audio/tone_440hz_100ms.ogg", 48000);
  ASSERT_TRUE(s);
  // 100 ms at 48000 Hz are 4800 frames; the margin allows for the codec's blocks and the
  // resampling.
  EXPECT_NEAR(static_cast<double>(s->frames()), 4800.0, 60.0);
  float peak = 0;
  for (float v : s->samples) peak = std::max(peak, std::abs(v));
  // A peak well above zero shows that a tone was decoded, not silence of the right length.
  EXPECT_GT(peak, 0.2f);
  EXPECT_FALSE(decode_ogg("OggS not really", 48000));
  EXPECT_FALSE(load_audio_file("/nonexistent/x.ogg", 48000));
}

TEST_F(DecodeOgg, SampleRatesOutsideTheWavRangeAreRefused) {
  // Proves that the computed offset really points at the rate before the test writes there.
  ASSERT_EQ(read_u32(rate_at_), 22050u);
  struct Case {
    std::uint32_t rate;
    bool plays;
  };
  // A rate of 1 once turned this 3.6 KB file into about 1 GB of samples.
  for (const Case c : {Case{1, false}, Case{999, false}, Case{1000, true}, Case{384000, true}, Case{384001, false},
                       Case{0x80000000u, false}}) {
    std::string error;
    const auto s = decode_ogg(with_field(rate_at_, c.rate), 48000, &error);
    EXPECT_EQ(s.has_value(), c.plays) << c.rate << ": " << error;
    if (!c.plays) {
      EXPECT_NE(error.find("sample rate"), std::string::npos) << c.rate << ": " << error;
    }
  }
}

TEST_F(DecodeOgg, DamagedFilesAreRefusedOrPlayWhatIsWhole) {
  // A comment count changed to more than the header holds once freed pointers never set.
  for (std::uint32_t count : {1u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    std::string error;
    EXPECT_FALSE(decode_ogg(with_field(comment_count_at_, count), 48000, &error)) << count;
    EXPECT_FALSE(error.empty());
  }
  // Cut anywhere: within the headers nothing plays; within the audio what decoded is kept.
  for (std::size_t size = 0; size < tone_.size(); size += 97) {
    const auto s = decode_ogg(std::string_view(tone_).substr(0, size), 48000);
    // The end of the second page is where the headers are complete.
    if (size < page_end(page_end(0))) {
      EXPECT_FALSE(s) << size;
    } else {
      ASSERT_TRUE(s) << size;
      // 4800 frames plus the margin of 60 used for the whole tone: a cut file must not give more
      // than the full one.
      EXPECT_LE(s->frames(), 4860u) << size;
    }
  }
}

}  // namespace
}  // namespace quarn
