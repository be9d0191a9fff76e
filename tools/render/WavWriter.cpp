/*
 * Writes rendered audio as an RF64/WAV file through libsndfile, on a descriptor the writer opens
 * and closes itself. Each write call interleaves and encodes the per-channel buffers into a piece
 * vector of the format's stored type. When the piece fills, flush hands it to libsndfile in one
 * call. close must be called to write the last partial piece and finish the file; the destructor
 * only releases the handle and the descriptor, without flushing or reporting errors.
 */
#include "tools/render/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "tools/render/FileSystem.h"
#include "tools/render/Interleaving.h"
#include "tools/render/RenderError.h"
#include "tools/render/SampleEncoding.h"

namespace {

// Bytes collected before they are written: large enough that system calls cost nothing next to
// the rendering, small enough to stay in the processor's cache.
constexpr std::size_t kPieceBytes = 1 << 20;

// float32 leaves the switch and gets the float subtype after it.
int subtypeOf(SampleFormat format) {
  switch (format) {
    case SampleFormat::pcm16:
      return SF_FORMAT_PCM_16;
    case SampleFormat::pcm24:
      return SF_FORMAT_PCM_24;
    case SampleFormat::float32:
      break;
  }
  return SF_FORMAT_FLOAT;
}

// Bytes of one stored sample, used only to size the piece: 24-bit samples are held in 32-bit ints,
// the same size as a float.
std::size_t storedBytes(SampleFormat format) {
  return format == SampleFormat::pcm16 ? sizeof(std::int16_t) : sizeof(float);
}

}  // namespace

WavWriter::WavWriter(const std::string& path, const std::string& name, const WavLayout& layout)
    : name(name), format(layout.format), channelCount(layout.channelCount) {
  // For example, 16-bit stereo takes 4 bytes a frame, so a piece holds 1048576 / 4 = 262144
  // frames; float stereo holds 131072. The floor of 1 keeps a piece at least one frame when a
  // frame is larger than the piece.
  framesPerPiece = std::max<std::size_t>(
      1, kPieceBytes / (storedBytes(format) * static_cast<std::size_t>(channelCount)));
  descriptor = filesystem::openForWriting(path);
  if (descriptor < 0) throw RenderError("cannot write '" + name + "': " + std::strerror(errno));
  SF_INFO info{};
  info.samplerate = layout.sampleRate;
  info.channels = channelCount;
  // RF64, which libsndfile turns back into a plain RIFF WAV on closing when the file stayed
  // under the 4 GiB that a RIFF header can count: long renders at high rates do not wrap around.
  info.format = SF_FORMAT_RF64 | subtypeOf(format);
  // SF_FALSE leaves the descriptor open after sf_close, which is why close and the destructor
  // close it separately.
  file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
  if (!file) throw RenderError("cannot write '" + name + "': " + sf_strerror(nullptr));
  sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
  if (file) sf_close(file);
  if (descriptor >= 0) filesystem::closeDescriptor(descriptor);
}

void WavWriter::write(const float* const* channels, int frames) { writeFrames(channels, frames); }

void WavWriter::write(const double* const* channels, int frames) { writeFrames(channels, frames); }

template <typename Sample>
void WavWriter::writeFrames(const Sample* const* channels, int frames) {
  switch (format) {
    case SampleFormat::float32:
      append(floats, channels, frames, [](Sample sample) { return encodeFloat(sample); });
      break;
    case SampleFormat::pcm16:
      append(shorts, channels, frames, [](Sample sample) { return encodePcm16(sample); });
      break;
    case SampleFormat::pcm24:
      append(ints, channels, frames, [](Sample sample) { return encodePcm24(sample); });
      break;
  }
}

template <typename Stored, typename Sample, typename Encode>
void WavWriter::append(std::vector<Stored>& piece, const Sample* const* channels, int frames,
                       Encode encode) {
  // After the first call the piece already has this size, so resizing keeps the frames buffered by
  // earlier blocks.
  piece.resize(framesPerPiece * static_cast<std::size_t>(channelCount));
  for (int done = 0; done < frames;) {
    // A run stops at the end of the piece. For example, with 131072 frames per piece, 130000
    // buffered and a block of 4096, the first run takes 1072 frames and flushes, and the second
    // takes the remaining 3024.
    int run =
        static_cast<int>(std::min<std::size_t>(frames - done, framesPerPiece - bufferedFrames));
    interleave(channels, channelCount, done, run,
               piece.data() + bufferedFrames * static_cast<std::size_t>(channelCount), encode);
    bufferedFrames += static_cast<std::size_t>(run);
    done += run;
    // Because each run is capped at the room left, bufferedFrames reaches framesPerPiece exactly
    // and never passes it.
    if (bufferedFrames == framesPerPiece) flush();
  }
}

void WavWriter::flush() {
  auto frames = static_cast<sf_count_t>(bufferedFrames);
  sf_count_t written = 0;
  switch (format) {
    case SampleFormat::float32:
      written = sf_writef_float(file, floats.data(), frames);
      break;
    case SampleFormat::pcm16:
      written = sf_writef_short(file, shorts.data(), frames);
      break;
    case SampleFormat::pcm24:
      written = sf_writef_int(file, ints.data(), frames);
      break;
  }
  // A short write throws before the count is reset, so the piece stays buffered.
  if (written != frames) throw RenderError("writing '" + name + "' failed: " + sf_strerror(file));
  bufferedFrames = 0;
}

void WavWriter::close() {
  // Writes the partial piece. With nothing buffered it asks for 0 frames, and getting 0 back
  // passes the check.
  flush();
  int result = sf_close(file);
  // Cleared before the result is checked, so that the destructor does not close the handle a
  // second time even when this throws.
  file = nullptr;
  if (result != 0) throw RenderError("finishing '" + name + "' failed: " + sf_error_number(result));
  int closed = filesystem::closeDescriptor(descriptor);
  // Cleared for the same reason before the close result is checked.
  descriptor = -1;
  if (closed != 0) throw RenderError("finishing '" + name + "' failed: " + std::strerror(errno));
}
