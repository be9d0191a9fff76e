/*
 * Formats and prints the run's summary and warnings. The summary gives the rendering line, output
 * peaks and correlation from the meter, then the editor pictures, and last the count of host
 * callbacks. Warnings go to standard error with a fixed prefix and are silenced by --quiet; they
 * cover clipping in PCM formats and samples that are not finite. Levels are shown both as linear
 * values and in dBFS.
 */
#include "tools/render/RenderReport.h"

#include <cmath>
#include <cstdio>

#include "tools/render/RenderHost.h"
#include "tools/render/OutputFiles.h"
#include "tools/render/OutputMeter.h"
#include "tools/render/PluginLibrary.h"

namespace {

std::string decibels(double level) {
  // Zero cannot be put through log10, so it is named -inf. An infinite peak is caught before the
  // logarithm as well.
  if (level <= 0.0) return "-inf dBFS";
  if (std::isinf(level)) return "+inf dBFS";
  char text[32];
  // 20·log10 of the linear level: 0.5 gives -6.0 dBFS, and 1.0 gives 0.0.
  std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(level));
  return text;
}

std::string channelsText(int channels) {
  if (channels == 1) return "mono";
  if (channels == 2) return "stereo";
  return std::to_string(channels) + " channels";
}

// Any level in a few characters: 0.5000, 2.5000e+26, infinite.
std::string plainLevel(double level) {
  if (std::isinf(level)) return "infinite";
  char text[32];
  // Values below one million print with four decimals; larger ones use an exponent, so 2.5e26
  // reads 2.5000e+26.
  std::snprintf(text, sizeof text, level < 1e6 ? "%.4f" : "%.4e", level);
  return text;
}

std::string levelText(double level) { return plainLevel(level) + " (" + decibels(level) + ")"; }

// "left 0.5000 (-6.0 dBFS), right ..." for stereo; one line for each output otherwise.
std::string peaksReport(const OutputMeter& meter) {
  const std::string measured = " (measured by this host):";
  // One channel gives a single line and two give left and right; more channels list each output on
  // its own indented line.
  if (meter.channelCount() == 1) return "Output peak" + measured + " " + levelText(meter.peak(0));
  if (meter.channelCount() == 2)
    return "Output peaks" + measured + " left " + levelText(meter.peak(0)) + ", right " +
           levelText(meter.peak(1));
  std::string text = "Output peaks" + measured;
  for (int channel = 0; channel < meter.channelCount(); ++channel)
    text += "\n  output " + std::to_string(channel) + ": " + levelText(meter.peak(channel));
  return text;
}

double loudestPeak(const OutputMeter& meter) {
  // Starting at 0 means a meter with no channels reports 0. fmax skips a NaN in favour of the
  // other value.
  double loudest = 0.0;
  for (int channel = 0; channel < meter.channelCount(); ++channel)
    loudest = std::fmax(loudest, meter.peak(channel));
  return loudest;
}

void printRendering(const PluginLibrary& plugin, const RenderOptions& options,
                    const RenderedLength& length, const OutputMeter& meter) {
  double rate = length.sampleRate;
  std::string tailText = length.tailFrames > 0 ? " including a tail of " +
                                                     std::to_string(length.tailFrames) + " frames"
                                               : "";
  // The quoted path is a temporary string; its c_str stays valid until this whole printf statement
  // ends.
  std::printf(
      "Rendered %s through %s (%s): %lld frames at %g Hz (%.2f s)%s, blocks of %d, %s precision\n",
      options.inputPath.empty() ? "the demo signal" : ("'" + options.inputPath + "'").c_str(),
      plugin.text(effGetEffectName).c_str(), plugin.text(effGetVendorString).c_str(),
      static_cast<long long>(length.frames), rate, static_cast<double>(length.frames) / rate,
      tailText.c_str(), options.blockSize, options.doublePrecision ? "double" : "single");
  std::printf("Wrote '%s' (%s, %s WAV)\n", options.outputPath.c_str(),
              channelsText(meter.channelCount()).c_str(), describe(options.format).c_str());
  std::printf("%s\n", peaksReport(meter).c_str());
  // Mono output prints no correlation. With more than two channels, the line states that only
  // outputs 0 and 1 were compared.
  if (meter.channelCount() == 2)
    std::printf("Output correlation (measured by this host over the whole output, -1 to 1): %.3f\n",
                meter.correlation());
  else if (meter.channelCount() > 2)
    std::printf(
        "Output correlation of outputs 0 and 1 (measured by this host over the whole output, -1 "
        "to 1): %.3f\n",
        meter.correlation());
}

// Last, so that it counts what the editor's script did too.
void reportHostCallbacks() {
  // Loaded once, so the three counts printed come from one reading.
  const HostLog log = renderHost().log();
  std::printf("Host callbacks: %ld automate, %ld begin edit, %ld end edit\n", log.automations,
              log.beginEdits, log.endEdits);
}

// The pictures in the order the editor took them: the shots, then the final picture.
void reportPictures(const std::vector<NamedFile>& outputs, const std::string& editorPngPath) {
  // Shots are picture outputs that carry an origin. The final editor picture comes from
  // editorPngPath, which is why it prints after them.
  for (const NamedFile& output : outputs)
    if (output.picture && !output.origin.empty())
      std::printf("Wrote the editor picture '%s'\n", output.path.c_str());
  if (!editorPngPath.empty()) std::printf("Wrote the editor picture '%s'\n", editorPngPath.c_str());
}

}  // namespace

// Both an empty message and --quiet mean nothing is printed.
void printWarning(const RenderOptions& options, const std::string& message) {
  if (!message.empty() && !options.quiet)
    std::fprintf(stderr, "lumivane-render: warning: %s\n", message.c_str());
}

void warnOfClipping(const RenderOptions& options, const OutputMeter& meter) {
  double loudest = loudestPeak(meter);
  // Float output keeps values beyond full scale, so only PCM formats warn. A peak of exactly 1.0
  // is full scale and does not warn.
  if (options.format == SampleFormat::float32 || !(loudest > 1.0)) return;
  printWarning(options, "the output goes beyond full scale (peak " + plainLevel(loudest) + ", " +
                            decibels(loudest) + "); " + describe(options.format) +
                            " cannot hold that, so it was clipped (--format float keeps it)");
}

void warnOfNonFiniteSamples(const RenderOptions& options, const OutputMeter& meter) {
  const std::int64_t count = meter.nonFiniteSamples();
  if (count == 0) return;
  // PCM formats cannot hold these values, so the message says how they were stored; float output
  // keeps them as they are.
  const bool pcm = options.format != SampleFormat::float32;
  printWarning(options, "the plug-in put out " + std::to_string(count) +
                            (count == 1 ? " sample that is" : " samples that are") +
                            " not a number or infinite, the first at frame " +
                            std::to_string(meter.firstNonFiniteFrame()) + " of output " +
                            std::to_string(meter.firstNonFiniteChannel()) +
                            (pcm ? "; " + describe(options.format) +
                                       " holds a NaN as 0 and an infinity at full scale"
                                 : "; the file holds them as they are"));
}

// Prints the rendering summary, then the pictures, then the host callbacks. The warnings are
// separate functions and are not printed here.
void printReport(const PluginLibrary& plugin, const RenderOptions& options,
                 const RenderedLength& length, const OutputMeter& meter,
                 const std::vector<NamedFile>& outputs) {
  printRendering(plugin, options, length, meter);
  reportPictures(outputs, options.editorPngPath);
  reportHostCallbacks();
}
