// The open editor takes arbitrary values on every index of its receiver, real processing of
// arbitrary samples, and idles in between: nothing may be drawn or marked out of bounds and no
// conversion may be undefined, whatever the numbers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host/AEffEditor.h"
#include "headless/HeadlessEditorSession.h"
#include "effect/Lumivane.h"

namespace {

// Answers the VST version when asked for it and 0 to every other host request.
VstIntPtr VSTCALLBACK fuzzHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
  bool empty() const { return size == 0; }
  std::uint8_t byte() { return take<std::uint8_t>(); }
  float number() { return take<float>(); }

 private:
  // Copies as many bytes as remain, up to sizeof(T), into a zeroed value, so a short tail gives a
  // value with its missing bytes zero and an empty input gives zero.
  template <typename T>
  T take() {
    T value{};
    std::size_t count = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
  }
  const std::uint8_t* data;
  std::size_t size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the effect and its editor session are made once and carry their state from one
  // input to the next.
  static Lumivane effect(fuzzHost);
  static std::unique_ptr<HeadlessEditorSession> session =
      HeadlessEditorSession::open(effect.getEffectRecord());
  if (!session) return 0;
  AEffect* record = effect.getEffectRecord();
  Input input(data, size);
  std::vector<float> samples, left, right;
  while (!input.empty()) {
    const std::uint8_t action = input.byte();
    // Each action byte picks one of four cases: 0–159 editor parameter, 160–199 processing,
    // 200–249 effect parameter, 250–255 idle.
    if (action < 160) {
      // Indices run from -1 to 14; action 0 gives -1.
      effect.getEditor()->setParameter(static_cast<VstInt32>(action % 16) - 1, input.number());
    } else if (action < 200) {
      // Between 1 and 64 samples; action 170 gives 170 % 64 + 1 = 43.
      samples.resize(1 + action % 64);
      for (float& sample : samples) sample = input.number();
      left.resize(samples.size());
      right.resize(samples.size());
      float* inputs[] = {samples.data()};
      float* outputs[] = {left.data(), right.data()};
      // One input channel, two output channels.
      record->processReplacing(record, inputs, outputs, static_cast<VstInt32>(samples.size()));
    } else if (action < 250) {
      record->setParameter(record, action % 8, input.number());
    } else {
      session->idle(1);
    }
  }
  session->idle(1);
  return 0;
}
