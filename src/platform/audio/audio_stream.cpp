/*
 * Turns WAV and Ogg Vorbis files into stereo float streams at the rate the caller asks for.
 * load_audio_file reads the file and picks a decoder; each decoder checks the format, collects the
 * file's own interleaved samples and hands them to finish_stream, which cleans, widens or narrows
 * to stereo and resamples. Length is checked both before the conversion and for its result, since
 * either can be the larger. Failures travel as an empty optional, with the reason written through
 * `error` when the caller passed one.
 */
#include "platform/audio/audio_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <fmt/format.h>

#include "core/files.h"

namespace quarn {
namespace {

// Little-endian, whatever the host's byte order or the pointer's alignment: 44 AC 00 00 gives
// 0xAC44, 44100. The step through unsigned char keeps bytes above 127 from being sign-extended
// over the higher ones. The caller makes sure four bytes are there.
std::uint32_t read_u32(const char* p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24);
}
std::uint16_t read_u16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}

// Returns false so that a check can report and fail in one statement; `error` may be null.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// The lower bounds matter as much as the upper ones: channels and rate are divisors later on, so
// zero must stop here. A WAV rate too big for int turns negative in the cast and is refused here
// as well.
bool format_ok(int channels, long rate, std::string* error) {
  if (channels < 1 || channels > kMaxSourceChannels) {
    return fail(error, fmt::format("{} channels, 1 to {} are supported", channels, kMaxSourceChannels));
  }
  if (rate < kMinSourceRate || rate > kMaxSourceRate) {
    return fail(error, fmt::format("sample rate {} Hz outside {} to {} Hz", rate, kMinSourceRate, kMaxSourceRate));
  }
  return true;
}

// Counts samples over all channels, not frames. It takes a double so that callers can multiply
// large counts without integer wrap-around.
bool length_ok(double samples, std::string* error) {
  if (samples <= static_cast<double>(kMaxDecodedSamples)) return true;
  return fail(error, fmt::format("sound longer than the cap of {} samples", kMaxDecodedSamples));
}

// One sample of `bits` bits (integer PCM or 32-bit float) as a float in -1..1.
float read_sample(const char* p, int bits, bool is_float) {
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<float>(static_cast<unsigned char>(*p)) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(read_u16(p))) / 32768.0f;
    case 24: {
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
                                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8) |
                                                 (static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16));
      // Extends the sign of a 24-bit value: FF FF FF reads as 16777215, and taking away 16777216
      // leaves -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: {
      const std::uint32_t raw = read_u32(p);
      // Float samples pass through bit for bit, so they may be out of range or not numbers until
      // finish_stream cleans them.
      if (is_float) {
        float f;
        std::memcpy(&f, &raw, sizeof f);
        return f;
      }
      return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
    }
  }
}

// Interleaved frames of any channel count to stereo: mono is doubled, extra channels are dropped.
std::vector<float> to_stereo(const std::vector<float>& interleaved, int channels) {
  if (channels == 2) return interleaved;
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  std::vector<float> out(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    const float l = interleaved[f * static_cast<std::size_t>(channels)];
    const float r = channels == 1 ? l : interleaved[f * static_cast<std::size_t>(channels) + 1];
    out[2 * f] = l;
    out[2 * f + 1] = r;
  }
  return out;
}

// The stream at the mixer's rate from a file's interleaved samples (format already checked).
std::optional<AudioStream> finish_stream(std::vector<float> interleaved, int channels, int rate, int target_rate,
                                         std::string* error) {
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  // Upsampling can make a short file huge, so the converted size is checked before anything is
  // allocated for it. A mono file of 1,000,000 frames at 1000 Hz becomes 48,000,000 frames at
  // 48000 Hz, or 96,000,000 samples, over the cap of 57,600,000.
  if (!length_ok(static_cast<double>(frames) * target_rate / rate * 2, error)) return std::nullopt;
  // Samples that are not numbers or infinite become silence; the mixer takes -1..1.
  for (float& v : interleaved) v = std::isfinite(v) ? std::max(-1.0f, std::min(v, 1.0f)) : 0.0f;
  AudioStream stream;
  stream.rate = target_rate;
  // The cleaning has to come before this: interpolation would spread a single NaN to the frames
  // around it.
  stream.samples = resample_stereo(to_stereo(interleaved, channels), rate, target_rate);
  return stream;
}

// libvorbisfile reads the file from memory, front to back (no seeking: one pass, no scan of links).
struct MemorySource {
  std::string_view bytes;
  std::size_t at = 0;
};

// Follows fread's contract: copies whole items only and returns how many, with 0 at the end of the
// data. `at` never passes the end, so the subtraction below cannot wrap.
std::size_t read_memory(void* into, std::size_t size, std::size_t count, void* source) {
  auto& in = *static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (in.bytes.size() - in.at) / size);
  std::memcpy(into, in.bytes.data() + in.at, n * size);
  in.at += n * size;
  return n;
}

}  // namespace

// Each output frame is mapped back to a fractional input position and blended from the two frames
// around it. From 24000 to 48000 Hz the step is 0.5, so two input frames give four: output 1 lies
// at 0.5, halfway between them.
std::vector<float> resample_stereo(const std::vector<float>& stereo, int from_rate, int to_rate) {
  if (from_rate == to_rate || stereo.empty()) return stereo;
  const std::size_t in_frames = stereo.size() / 2;
  const auto out_frames = static_cast<std::size_t>(static_cast<double>(in_frames) * to_rate / from_rate);
  std::vector<float> out(out_frames * 2);
  const double step = static_cast<double>(from_rate) / to_rate;
  for (std::size_t f = 0; f < out_frames; ++f) {
    const double pos = static_cast<double>(f) * step;
    const auto i = static_cast<std::size_t>(pos);
    const auto t = static_cast<float>(pos - static_cast<double>(i));
    // The last input frame has no successor and is blended with itself; in the example above,
    // output 3 at position 1.5 repeats input 1.
    const std::size_t j = i + 1 < in_frames ? i + 1 : i;
    for (int c = 0; c < 2; ++c) {
      const float a = stereo[2 * i + static_cast<std::size_t>(c)];
      const float b = stereo[2 * j + static_cast<std::size_t>(c)];
      out[2 * f + static_cast<std::size_t>(c)] = a + (b - a) * t;
    }
  }
  return out;
}

// Walks the chunks, remembering the format and a view of the sample data, and converts only after
// the walk, so the two chunks may come in either order. Unknown chunks are skipped, and if a chunk
// is repeated the later one counts. A file with a format but no data gives an empty stream, which
// the mixer will not start.
std::optional<AudioStream> decode_wav(std::string_view bytes, int target_rate, std::string* error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  int channels = 0, rate = 0, bits = 0;
  bool is_float = false, have_format = false;
  std::string_view data;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(pos, 4);
    const std::size_t size = read_u32(bytes.data() + pos + 4);
    const std::size_t body = pos + 8;
    // Compared with the bytes that remain, because adding a huge size to `body` could wrap where
    // size_t has 32 bits.
    if (size > bytes.size() - body) {
      // A truncated data chunk still plays what is there; any other short chunk is an error.
      if (id != "data") {
        fail(error, "truncated chunk");
        return std::nullopt;
      }
      data = bytes.substr(body);
      break;
    }
    if (id == "fmt ") {
      if (size < 16) {
        fail(error, "short format chunk");
        return std::nullopt;
      }
      const char* p = bytes.data() + body;
      const int format = read_u16(p);
      channels = read_u16(p + 2);
      rate = static_cast<int>(read_u32(p + 4));
      bits = read_u16(p + 14);
      // The extensible format keeps the real format code in the first two bytes of its sub-format
      // field, at offset 24, hence the need for 26 bytes. Code 1 is integer PCM and 3 is float.
      const bool extensible = format == 0xFFFE && size >= 26;
      const int sub = extensible ? read_u16(p + 24) : format;
      is_float = sub == 3;
      if (!(sub == 1 || sub == 3)) {
        fail(error, "unsupported sample format");
        return std::nullopt;
      }
      have_format = true;
    } else if (id == "data") {
      data = bytes.substr(body, size);
    }
    // Chunks are padded to an even length and the size does not count the pad byte: a body at 44
    // with size 5 puts the next header at 50.
    pos = body + size + (size & 1u);
  }
  const bool bits_ok = is_float ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!have_format || !bits_ok) {
    fail(error, "bad or missing format");
    return std::nullopt;
  }
  if (!format_ok(channels, rate, error)) return std::nullopt;
  const std::size_t frame_bytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
  // The division drops an incomplete last frame, as a truncated file may have: 4003 bytes of
  // 16-bit stereo, 4 bytes a frame, give 1000 frames.
  const std::size_t frames = data.size() / frame_bytes;
  if (!length_ok(static_cast<double>(frames) * channels, error)) return std::nullopt;
  std::vector<float> interleaved(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    interleaved[i] = read_sample(data.data() + i * static_cast<std::size_t>(bits / 8), bits, is_float);
  }
  return finish_stream(std::move(interleaved), channels, rate, target_rate, error);
}

// Decodes block by block into one growing buffer. Once the stream is open, every failure only
// clears `ok` and leaves the loop, so that ov_clear below runs on each path.
std::optional<AudioStream> decode_ogg(std::string_view bytes, int target_rate, std::string* error) {
  MemorySource source{bytes};
  const ov_callbacks callbacks{&read_memory, nullptr, nullptr, nullptr};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
    fail(error, "not an Ogg Vorbis stream");
    return std::nullopt;
  }
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info->channels;
  const long rate = info->rate;
  std::vector<float> interleaved;
  bool ok = format_ok(channels, rate, error);
  while (ok) {
    float** pcm = nullptr;
    int link = 0;
    // Returns at most 4096 frames, as one array per channel. The arrays belong to the decoder and
    // are copied out before the next call.
    const long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the pages: the decoder picks up after it
    if (frames < 0) {
      ok = fail(error, "corrupt Ogg Vorbis data");
      break;
    }
    // A chained stream's next part may change the format; one stream has one.
    info = ov_info(&file, -1);
    if (info->channels != channels || info->rate != rate) {
      ok = fail(error, "the stream changes its format part way");
      break;
    }
    const std::size_t count = static_cast<std::size_t>(frames);
    // Checked before the block is appended, so a small file that unpacks to hours of sound is
    // stopped at the cap.
    ok = length_ok(static_cast<double>(interleaved.size() + count * static_cast<std::size_t>(channels)), error);
    for (std::size_t f = 0; ok && f < count; ++f) {
      for (int c = 0; c < channels; ++c) interleaved.push_back(pcm[c][f]);
    }
  }
  ov_clear(&file);
  if (!ok) return std::nullopt;
  return finish_stream(std::move(interleaved), channels, static_cast<int>(rate), target_rate, error);
}

// The extension must match exactly, lower case included. Any failure gives a null pointer, and the
// decoder's reason is not passed on.
AudioStreamPtr load_audio_file(const std::filesystem::path& path, int target_rate) {
  const auto bytes = read_file(path);
  if (!bytes) return nullptr;
  const std::string ext = path.extension().string();
  std::optional<AudioStream> stream;
  if (ext == ".wav") stream = decode_wav(*bytes, target_rate);
  else if (ext == ".ogg") stream = decode_ogg(*bytes, target_rate);
  if (!stream) return nullptr;
  return std::make_shared<const AudioStream>(std::move(*stream));
}

}  // namespace quarn
