// The Ogg Vorbis decoder on any file: it refuses with a reason, or gives stereo samples in -1..1 within
// the cap.
#include "audio_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  std::string error;
  fuzzing::check_decoded(decode_ogg(fuzzing::text_of(data, size), 48000, &error), error);
  return 0;
}
