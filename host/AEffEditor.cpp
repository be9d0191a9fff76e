/*
 * Gives each editor request a harmless default: the host window is remembered only between open
 * and close, full-precision outputs become goniometer points through feed_points and reach
 * setPoints a bounded run at a time, and feed values go to setParameter.
 */
#include "host/AEffEditor.h"

#include "host/FeedPoints.h"

AEffEditor::AEffEditor(AudioEffect* effect) : effect(effect), systemWindow(nullptr) {}

AEffEditor::~AEffEditor() = default;

AudioEffect* AEffEditor::getEffect() { return effect; }

bool AEffEditor::getRect(ERect** rect) {
  if (rect) *rect = nullptr;
  return false;
}

bool AEffEditor::open(void* window) {
  systemWindow = window;
  return false;
}

void AEffEditor::close() { systemWindow = nullptr; }

// Open means open stored a non-null window, so open(nullptr) leaves the editor closed.
bool AEffEditor::isOpen() { return systemWindow != nullptr; }

void AEffEditor::idle() {}

bool AEffEditor::onKeyDown(VstKeyCode&) { return false; }

bool AEffEditor::onKeyUp(VstKeyCode&) { return false; }

bool AEffEditor::onWheel(float) { return false; }

bool AEffEditor::setKnobMode(VstInt32) { return false; }

void AEffEditor::setParameter(VstInt32, float) {}

void AEffEditor::setPoints(const float*, const float*, VstInt32) {}

void AEffEditor::setOutputs(const double* left, const double* right, VstInt32 count,
                            StoredSamples) {
  // Stack buffers of kPointRun floats bound each run, so nothing is allocated on the audio thread.
  float side[kPointRun];
  float mid[kPointRun];
  for (VstInt32 done = 0; done < count; done += kPointRun) {
    // Each run is the remainder capped at kPointRun: count 600 gives 256, 256, then 88; count 0
    // skips the loop.
    const VstInt32 run = count - done < kPointRun ? count - done : kPointRun;
    feed_points::pointsOfOutputs(left + done, right + done, run, side, mid);
    setPoints(side, mid, run);
  }
}

AEffEditor::OutputRoom AEffEditor::roomForOutputs(VstInt32) { return OutputRoom{nullptr, nullptr}; }

bool AEffEditor::takesDisplayFeed() const { return true; }

bool AEffEditor::correlatesOutputs() const { return false; }

void AEffEditor::setFeedValue(VstInt32 index, float value) { setParameter(index, value); }
