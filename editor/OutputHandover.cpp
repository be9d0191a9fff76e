/*
 * Implements the three-slot hand-over. Each slot gets cache-line-aligned room, clamped between
 * kLeastCapacity and kMaxCapacity. The processing thread fills the slot at filling, then
 * finishBlock trades it for the waiting slot, marked fresh. takeNewest, on the editor thread,
 * trades its read slot for that fresh one, first growing the read slot to the longest dropped
 * block.
 */
#include "editor/OutputHandover.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

VstInt32 limitedCapacity(VstInt32 samples) {
  return std::min(std::max(samples, OutputHandover::kLeastCapacity), OutputHandover::kMaxCapacity);
}

}  // namespace

void OutputHandover::Slot::makeRoom(VstInt32 samples) {
  constexpr std::size_t kLine = 64 / sizeof(double);  // doubles in a cache line
  const std::size_t lines = (static_cast<std::size_t>(samples) + kLine - 1) / kLine;
  storage.reset(new double[(2 * lines + 1) * kLine]);
  const auto address = reinterpret_cast<std::uintptr_t>(storage.get());
  // Advances to the next 64-byte boundary using the spare line allocated above. For example, an
  // address 5 doubles into a line moves (8 - 5) % 8 = 3 doubles, and an address already on a
  // boundary moves 0. right then starts a whole number of lines later, so it is aligned too.
  left = storage.get() + (kLine - address / sizeof(double) % kLine) % kLine;
  right = left + lines * kLine;
  capacity = samples;
  count = 0;
}

OutputHandover::OutputHandover(VstInt32 samples)
    : waiting(1), filling(0), blockLength(0), blockCut(false), reading(2), longestDropped(0) {
  for (Slot& slot : slots) slot.makeRoom(limitedCapacity(samples));
}

void OutputHandover::startBlock() {
  slots[filling].count = 0;
  blockLength = 0;
  blockCut = false;
}

AEffEditor::OutputRoom OutputHandover::room(VstInt32 count) {
  Slot& slot = slots[filling];
  if (count > slot.capacity - slot.count) return AEffEditor::OutputRoom{nullptr, nullptr};
  return AEffEditor::OutputRoom{slot.left + slot.count, slot.right + slot.count};
}

void OutputHandover::append(const double* left, const double* right, VstInt32 count,
                            AEffEditor::StoredSamples stored) {
  if (count <= 0) return;
  Slot& slot = slots[filling];
  slot.stored = stored;
  const VstInt32 room = slot.capacity - slot.count;
  // Saturates at kMaxCapacity rather than overflowing when many runs are added.
  blockLength = count > kMaxCapacity - blockLength ? kMaxCapacity : blockLength + count;
  if (count > room) {
    blockCut = true;
    if (blockLength > longestDropped.load(std::memory_order_relaxed))
      longestDropped.store(blockLength, std::memory_order_relaxed);
  }
  // A run written in place where room() pointed needs no copy, only the count advance.
  if (left == slot.left + slot.count && right == slot.right + slot.count && count <= room) {
    slot.count += count;
    return;
  }
  const VstInt32 taken = std::min(count, room);
  if (taken <= 0) return;
  std::memcpy(slot.left + slot.count, left, static_cast<std::size_t>(taken) * sizeof(double));
  std::memcpy(slot.right + slot.count, right, static_cast<std::size_t>(taken) * sizeof(double));
  slot.count += taken;
}

void OutputHandover::finishBlock() {
  slots[filling].whole = !blockCut;
  // Publishes the filled slot with kFresh and takes the old waiting slot, fresh or not, to fill
  // next.
  filling = waiting.exchange(filling | kFresh, std::memory_order_acq_rel) & kSlotBits;
}

bool OutputHandover::takeNewest(Block& block) {
  if ((waiting.load(std::memory_order_relaxed) & kFresh) == 0) return false;
  // The slot read last goes back to processing: first it gets room for the longest block seen.
  Slot& returned = slots[reading];
  const VstInt32 longest = limitedCapacity(longestDropped.load(std::memory_order_relaxed));
  try {
    if (returned.capacity < longest) returned.makeRoom(longest);
  } catch (const std::bad_alloc&) {
    // The slot keeps the room it had.
  }
  // Hands back the read slot without kFresh, so the next call returns false until a block
  // finishes.
  reading = waiting.exchange(reading, std::memory_order_acq_rel) & kSlotBits;
  const Slot& taken = slots[reading];
  block = Block{taken.left, taken.right, taken.count, taken.stored, taken.whole};
  return true;
}
