/*
 * Runs the plug-in over a signal in fixed-size blocks, in float or in double samples. The
 * constructor sizes the buffer set for the chosen precision. render then hands that set to
 * renderWith, which loops over each block: the source fills the first inputs, routeInputs spreads
 * or silences the rest, the matching process overload calls the plug-in, and the outputs go to the
 * writer and the meter. The pointer arrays given to the plug-in point into the buffer vectors, so
 * they stay valid only until those vectors are resized. renderedInAll keeps counting across render
 * calls, so a second call continues the progress count where the first stopped.
 */
#include "tools/render/BlockRenderer.h"

#include <algorithm>

#include "tools/render/OutputMeter.h"
#include "tools/render/PluginLibrary.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/SignalSource.h"
#include "tools/render/WavWriter.h"

template <typename Sample>
void BlockRenderer::Channels<Sample>::size(std::size_t inputCount, std::size_t outputCount,
                                           std::size_t frames) {
  // assign replaces every channel with a vector of `frames` zeros, so both inputs and outputs
  // start out silent.
  inputs.assign(inputCount, std::vector<Sample>(frames, Sample(0)));
  outputs.assign(outputCount, std::vector<Sample>(frames, Sample(0)));
  // The pointers are rebuilt after assign, because assign may move each channel's storage;
  // clearing first keeps a second call from appending to stale pointers.
  inputPointers.clear();
  outputPointers.clear();
  for (auto& channel : inputs) inputPointers.push_back(channel.data());
  for (auto& channel : outputs) outputPointers.push_back(channel.data());
}

BlockRenderer::BlockRenderer(const PluginLibrary& plugin, int blockSize, bool doublePrecision)
    : plugin(plugin), blockSize(blockSize), doublePrecision(doublePrecision) {
  // Every input and output the plug-in declares gets a buffer; a plug-in without inputs still
  // gets one silent buffer, in case it reads where its first input would be.
  auto inputCount = static_cast<std::size_t>(std::max(plugin.effect()->numInputs, 1));
  auto outputCount = static_cast<std::size_t>(std::max(plugin.effect()->numOutputs, 1));
  auto frames = static_cast<std::size_t>(blockSize);
  if (doublePrecision)
    doubles.size(inputCount, outputCount, frames);
  else
    floats.size(inputCount, outputCount, frames);
}

std::int64_t BlockRenderer::render(SignalSource& source, WavWriter& output, OutputMeter& meter,
                                   ProgressBar& progress, std::int64_t frames) {
  if (doublePrecision) return renderWith(doubles, source, output, meter, progress, frames);
  return renderWith(floats, source, output, meter, progress, frames);
}

template <typename Sample>
std::int64_t BlockRenderer::renderWith(Channels<Sample>& channels, SignalSource& source,
                                       WavWriter& output, OutputMeter& meter,
                                       ProgressBar& progress, std::int64_t frames) {
  int sourceChannels = source.channelCount();
  std::int64_t rendered = 0;
  while (rendered < frames) {
    // Each block is a full blockSize except possibly the last; e.g. blockSize 512 and 1000 frames
    // give blocks of 512 and then 488.
    const auto wanted = static_cast<int>(std::min<std::int64_t>(blockSize, frames - rendered));
    // The source may return fewer frames than asked for; zero means it has ended, which stops the
    // loop even when `frames` is not yet reached.
    const int block = source.read(channels.inputPointers.data(), wanted);
    if (block == 0) break;
    routeInputs(channels, sourceChannels, block);
    // The buffers hold blockSize frames, but the plug-in is told only the count actually read, so
    // a short last block is processed at its own length.
    process(channels.inputPointers.data(), channels.outputPointers.data(), block);
    output.write(channels.outputPointers.data(), block);
    meter.add(channels.outputPointers.data(), block);
    rendered += block;
    renderedInAll += block;
    // Progress gets the running total over every call, not this call's count.
    progress.advance(renderedInAll);
  }
  return rendered;
}

// The source filled the first inputs, one per channel; a mono source's channel is copied to every
// other input, and the inputs beyond a wider source's channels are silenced again in case the
// plug-in wrote into them.
template <typename Sample>
void BlockRenderer::routeInputs(Channels<Sample>& channels, int sourceChannels, int frames) {
  // For a mono source, input 0 holds the one channel that is copied to the other inputs.
  const Sample* first = channels.inputPointers[0];
  // The loop starts after the source's channels; e.g. a mono source on two inputs copies input 0
  // into input 1, while a stereo source on four inputs zeroes inputs 2 and 3 on every block. A
  // source with at least as many channels as inputs skips the loop.
  for (std::size_t input = static_cast<std::size_t>(sourceChannels);
       input < channels.inputPointers.size(); ++input) {
    Sample* samples = channels.inputPointers[input];
    if (sourceChannels == 1)
      std::copy_n(first, frames, samples);
    else
      std::fill_n(samples, frames, Sample(0));
  }
}

// The float overload calls processReplacing, and overload resolution on the buffer type picks it
// for Channels<float>.
void BlockRenderer::process(float** inputs, float** outputs, int frames) {
  AEffect* effect = plugin.effect();
  effect->processReplacing(effect, inputs, outputs, frames);
}

// The double overload calls processDoubleReplacing for Channels<double>.
void BlockRenderer::process(double** inputs, double** outputs, int frames) {
  AEffect* effect = plugin.effect();
  effect->processDoubleReplacing(effect, inputs, outputs, frames);
}
