// The hand-over of each block's outputs from the processing thread to the editor thread: the
// editor gets the newest finished block whole, as it was written and stored, whether it was copied
// in or written in place; a block longer than the room loses its end, and says so, only until the
// editor has made room; and a producer and a consumer on two threads never see a block torn or
// mixed with another (meant for the ThreadSanitizer build as much as for the plain one).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "editor/OutputHandover.h"

namespace {

// Outputs that tell their block and their place apart: left block + i / 10000, right the negative.
std::vector<double> outputsOf(int block, int count, double sign) {
  std::vector<double> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    values[static_cast<std::size_t>(i)] = sign * (block + i / 10000.0);
  return values;
}

using Stored = AEffEditor::StoredSamples;

void handOver(OutputHandover& handover, int block, int count, int run = 256,
              Stored stored = Stored::asFloat) {
  const std::vector<double> left = outputsOf(block, count, 1.0);
  const std::vector<double> right = outputsOf(block, count, -1.0);
  handover.startBlock();
  for (int done = 0; done < count; done += run) {
    const int length = count - done < run ? count - done : run;
    handover.append(left.data() + done, right.data() + done, length, stored);
  }
  handover.finishBlock();
}

// True when the taken block holds the first `count` outputs of `block`.
::testing::AssertionResult holds(const OutputHandover::Block& taken, int block, int count) {
  if (taken.count != count)
    return ::testing::AssertionFailure() << "count " << taken.count << ", not " << count;
  const std::vector<double> left = outputsOf(block, count, 1.0);
  for (int i = 0; i < count; ++i) {
    if (taken.left[i] != left[static_cast<std::size_t>(i)] ||
        taken.right[i] != -left[static_cast<std::size_t>(i)])
      return ::testing::AssertionFailure() << "sample " << i << " of block " << block;
  }
  return ::testing::AssertionSuccess();
}

TEST(OutputHandover, TheEditorTakesTheNewestFinishedBlockOnce) {
  OutputHandover handover(1024);
  OutputHandover::Block taken{};
  EXPECT_FALSE(handover.takeNewest(taken)) << "nothing finished yet";
  handOver(handover, 1, 700);
  ASSERT_TRUE(handover.takeNewest(taken));
  EXPECT_TRUE(holds(taken, 1, 700));
  EXPECT_EQ(taken.stored, Stored::asFloat);
  EXPECT_TRUE(taken.whole);
  EXPECT_FALSE(handover.takeNewest(taken)) << "no block since";

  // Blocks the editor did not take in time give way to the newest; a block being written meanwhile
  // is not handed out.
  handOver(handover, 2, 300);
  handOver(handover, 3, 5);
  handover.startBlock();
  const std::vector<double> partial = outputsOf(4, 10, 1.0);
  handover.append(partial.data(), partial.data(), 10, Stored::asFloat);
  ASSERT_TRUE(handover.takeNewest(taken));
  EXPECT_TRUE(holds(taken, 3, 5));
  handover.finishBlock();
  ASSERT_TRUE(handover.takeNewest(taken));
  EXPECT_EQ(taken.count, 10);

  handOver(handover, 5, 0);  // an empty block is a block too: it empties the picture
  ASSERT_TRUE(handover.takeNewest(taken));
  EXPECT_EQ(taken.count, 0);
}

TEST(OutputHandover, OutputsWrittenInItsRoomArriveWithoutACopy) {
  OutputHandover handover(512);
  handover.startBlock();
  const std::vector<double> left = outputsOf(7, 512, 1.0);
  for (int done = 0; done < 512; done += 256) {
    const AEffEditor::OutputRoom room = handover.room(256);
    ASSERT_NE(room.left, nullptr);
    ASSERT_NE(room.right, nullptr);
    for (int i = 0; i < 256; ++i) {
      room.left[i] = left[static_cast<std::size_t>(done + i)];
      room.right[i] = -left[static_cast<std::size_t>(done + i)];
    }
    handover.append(room.left, room.right, 256, Stored::asDouble);
  }
  handover.finishBlock();
  OutputHandover::Block taken{};
  ASSERT_TRUE(handover.takeNewest(taken));
  EXPECT_TRUE(holds(taken, 7, 512));
  EXPECT_EQ(taken.stored, Stored::asDouble);
  EXPECT_TRUE(taken.whole);

  // A block that fills its slot leaves no room for more.
  handover.startBlock();
  const std::vector<double> full(OutputHandover::kLeastCapacity, 0.25);
  handover.append(full.data(), full.data(), OutputHandover::kLeastCapacity, Stored::asFloat);
  EXPECT_EQ(handover.room(1).left, nullptr);
  EXPECT_NE(handover.room(0).left, nullptr);
}

// A host that sends longer blocks than it announced: the first ones lose their end, then every
// slot the editor hands back has room for them.
TEST(OutputHandover, ALongerBlockLosesItsEndUntilTheEditorMakesRoom) {
  constexpr int kAnnounced = OutputHandover::kLeastCapacity + 100;
  constexpr int kSent = kAnnounced + 2000;
  OutputHandover handover(kAnnounced);
  OutputHandover::Block taken{};
  for (int block = 1; block <= 5; ++block) {
    handOver(handover, block, kSent, 3000);
    ASSERT_TRUE(handover.takeNewest(taken));
    EXPECT_TRUE(holds(taken, block, block <= 2 ? kAnnounced : kSent)) << block;
    EXPECT_EQ(taken.whole, block > 2) << block;
  }
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(handover.slotCapacity(slot), kSent);
}

TEST(OutputHandover, AShortOrMissingBlockLengthStillGivesTheLeastRoom) {
  for (VstInt32 announced : {0, -5, 64}) {
    OutputHandover handover(announced);
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(handover.slotCapacity(slot), OutputHandover::kLeastCapacity);
  }
}

// Blocks of varying length from one thread while another takes them: every block taken is whole,
// one of those finished, and newer than the one taken before.
TEST(OutputHandover, AProducerAndAConsumerOnTwoThreads) {
  OutputHandover handover(512);
  std::atomic<bool> done{false};
  constexpr int kBlocks = 20000;
  std::thread producer([&] {
    for (int block = 1; block <= kBlocks; ++block) handOver(handover, block, block % 512, 64);
    done.store(true);
  });
  int newest = 0;
  int takes = 0;
  OutputHandover::Block taken{};
  for (bool finished = false; !finished;) {
    finished = done.load();
    if (!handover.takeNewest(taken)) {
      std::this_thread::yield();
      continue;
    }
    ++takes;
    const int block = taken.count > 0 ? static_cast<int>(taken.left[0]) : 0;
    if (taken.count > 0) {
      ASSERT_TRUE(holds(taken, block, block % 512));
      ASSERT_GT(block, newest);
      newest = block;
    }
  }
  producer.join();
  EXPECT_EQ(newest, kBlocks);  // the last block has outputs (kBlocks % 512 is not 0)
  EXPECT_GT(takes, 1);
}

}  // namespace
