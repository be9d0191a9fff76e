#pragma once
#include "host/VstInterface.h"

class AudioEffect;

// The editor as the effect's dispatcher sees it. Every request has a harmless default here; the
// effect's real editor derives from this and overrides what it supports. The effect owns its
// editor for its whole life: opening and closing the window neither creates nor destroys it.
class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect);
  virtual ~AEffEditor();

  virtual AudioEffect* getEffect();
  // Stores null in *rect and answers false: this editor has no size to offer.
  virtual bool getRect(ERect** rect);
  // Remembers the host's parent window; answers false since nothing is shown.
  virtual bool open(void* window);
  virtual void close();
  virtual bool isOpen();
  virtual void idle();
  virtual bool onKeyDown(VstKeyCode& keyCode);
  virtual bool onKeyUp(VstKeyCode& keyCode);
  virtual bool onWheel(float distance);
  virtual bool setKnobMode(VstInt32 mode);
  // Values from the effect: parameters 0 to 5 whenever they change, and the display feed
  // (peaks, correlation, goniometer points) from the audio thread while it processes. Must be
  // cheap and must not block: it runs inside the audio callback.
  virtual void setParameter(VstInt32 index, float value);
  // The goniometer points of a run of audio samples, in sample order: for each i the side value
  // side[i] and the mid value mid[i] of one point. Points come a run at a time (by default from
  // setOutputs), so that an editor takes a whole run in one call instead of two calls per sample.
  // An editor that draws no points ignores them, as this default does.
  virtual void setPoints(const float* side, const float* mid, VstInt32 count);
  // How the effect stored the outputs in the host's buffers: the float variant rounds them.
  enum class StoredSamples { asFloat, asDouble };
  // The outputs of a run of audio samples at full precision, in sample order, and how the effect
  // stored them. The goniometer points come from them (host/FeedPoints.h), and so may the block's
  // correlation (host/FeedCorrelation.h, see correlatesOutputs): the effect's own processing hands
  // its outputs over this way, leaving the editor to work them out where and when it likes. This
  // default works the points out at once and passes them to setPoints, a run of at most kPointRun
  // points at a time.
  virtual void setOutputs(const double* left, const double* right, VstInt32 count,
                          StoredSamples stored);
  static constexpr VstInt32 kPointRun = 256;
  // Where the effect may write the outputs of its next `count` samples itself, so that handing
  // them to setOutputs from there copies nothing; both null where the editor offers no room, as
  // this default does. Asked on the audio thread, inside the effect's block (see setFeedValue).
  struct OutputRoom {
    double* left;
    double* right;
  };
  virtual OutputRoom roomForOutputs(VstInt32 count);
  // Asked by the effect on the audio thread at the start of each block: whether the display feed
  // would reach anything. An editor whose window is closed drops the feed anyway, and saying so
  // spares the audio thread its cost. Must be cheap and thread-safe; this default says yes.
  virtual bool takesDisplayFeed() const;
  // Whether this editor works out each block's correlation (tag 9) itself, from the outputs that
  // setOutputs hands it; the effect then neither works it out nor sends it. This default says no:
  // the effect sends tag 9 at every block end.
  virtual bool correlatesOutputs() const;
  // A value of the display feed from the effect's own processing, on the audio thread, in the
  // order of one block: clear points (10) opens the block, then come its points (roomForOutputs
  // and setOutputs), the correlation (9, unless correlatesOutputs) and the peaks (7, 8), and show
  // points (11) closes it.
  // Values that a host sends through setParameter at the same indices are single calls, not
  // blocks. This default hands the value to setParameter.
  virtual void setFeedValue(VstInt32 index, float value);

 protected:
  AudioEffect* effect;  // not owned: the effect owns this editor
  void* systemWindow;   // the host's parent window while open, else null
};
