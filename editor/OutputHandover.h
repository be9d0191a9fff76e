#pragma once
#include <atomic>
#include <memory>

#include "host/AEffEditor.h"

// Hands the outputs of each processed block from the audio thread to the editor thread, which
// works out the goniometer's points and the block's correlation from them when it idles. Three
// slots take turns: processing fills one, the newest finished block waits in another, and the
// editor reads the third. Finishing a block swaps the filled slot with the waiting one, taking a
// block swaps the waiting slot with the read one: one atomic exchange each, so neither side ever
// waits or locks, and a block the editor did not take in time is replaced by the next one.
//
// A slot holds as many samples as the largest block the host announced, and at least
// kLeastCapacity. The samples of a longer block beyond that are dropped (the block is not whole);
// the editor then gives each slot it hands back room for that block, so from the third block of
// the new size on, whole blocks arrive again.
//
// Threads: startBlock, append and finishBlock come from the processing thread (one at a time),
// takeNewest from the editor thread. A slot belongs to one side at a time, and the exchange that
// passes it on (acquire and release) carries its samples along.
class OutputHandover {
 public:
  // The most samples a slot is ever given room for: the longest block a host may send to the
  // command-line host.
  static constexpr VstInt32 kMaxCapacity = 1 << 20;
  // The least room a slot has, whatever the host announced: a host that announces no block size,
  // or a shorter one than it sends, still has blocks this long arrive whole from the first on.
  static constexpr VstInt32 kLeastCapacity = 8192;

  // Room for blocks of up to `samples` samples (at least kLeastCapacity, at most kMaxCapacity);
  // allocates.
  explicit OutputHandover(VstInt32 samples);
  OutputHandover(const OutputHandover&) = delete;
  OutputHandover& operator=(const OutputHandover&) = delete;

  // Processing thread: a block starts, its outputs follow in runs, and finishing it makes it the
  // newest block. A run may be written straight into the slot, where room() points, and then
  // appended from there without a copy.
  void startBlock();
  AEffEditor::OutputRoom room(VstInt32 count);
  void append(const double* left, const double* right, VstInt32 count,
              AEffEditor::StoredSamples stored);
  void finishBlock();

  // A finished block as the editor reads it: its outputs, valid until the next takeNewest, how
  // the effect stored them, and whether they are all of the block's samples.
  struct Block {
    const double* left;
    const double* right;
    VstInt32 count;
    AEffEditor::StoredSamples stored;
    bool whole;
  };
  // Editor thread: the newest block finished since the last call, if there is one.
  bool takeNewest(Block& block);

  VstInt32 slotCapacity(int slot) const { return slots[slot].capacity; }

 private:
  // The left and right outputs of a block, in one allocation. Both arrays start on a cache line,
  // so the processing loop's vector stores into them never straddle two lines.
  struct Slot {
    std::unique_ptr<double[]> storage;
    double* left = nullptr;
    double* right = nullptr;
    VstInt32 capacity = 0;
    VstInt32 count = 0;
    AEffEditor::StoredSamples stored = AEffEditor::StoredSamples::asDouble;
    bool whole = true;
    void makeRoom(VstInt32 samples);
  };
  static constexpr unsigned kSlotBits = 3u;
  static constexpr unsigned kFresh = 4u;  // the waiting slot holds a block not yet taken

  Slot slots[3];
  // The waiting slot's index, with kFresh while its block has not been taken.
  std::atomic<unsigned> waiting;
  unsigned filling;      // processing thread's slot
  VstInt32 blockLength;  // samples of the block being filled, kept or not (processing thread)
  bool blockCut;         // some of them were dropped (processing thread)
  unsigned reading;      // editor thread's slot
  // The longest block that did not fit, for the editor to make room for.
  std::atomic<VstInt32> longestDropped;
};
