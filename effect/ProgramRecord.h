#pragma once
#include <atomic>

// One of the effect's programs: a name and the six parameter values it recalls. The values are
// written by every parameter change and read by program switches, which hosts make from threads
// of their own. The name is atomic character by character for the same reason: a host may rename
// a program on one thread while another lists the names; a reader then sees a mix of the two
// names at worst, always terminated, never a torn or overrun text.
struct ProgramRecord {
  static constexpr int kNameSize = 24;  // 23 characters and the terminator
  static constexpr int kNumValues = 6;

  ProgramRecord() { setName("Default"); }

  // Takes at most 23 characters of `text`.
  void setName(const char* text) {
    int length = 0;
    for (; length < kNameSize - 1 && text[length] != '\0'; ++length)
      name[length].store(text[length], std::memory_order_relaxed);
    name[length].store('\0', std::memory_order_relaxed);
  }
  // Writes the name, terminated, into `text` (room for kNameSize characters).
  void copyName(char* text) const {
    int length = 0;
    for (; length < kNameSize - 1; ++length) {
      text[length] = name[length].load(std::memory_order_relaxed);
      if (text[length] == '\0') return;
    }
    text[length] = '\0';
  }

  std::atomic<char> name[kNameSize] = {};
  std::atomic<float> values[kNumValues] = {0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f};
};
