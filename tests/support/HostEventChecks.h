#pragma once

// Checks of what an effect told a test host (PluginInstance's HostEvent records), shared by the
// X11 and the Windows test hosts.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/PluginInstance.h"

inline bool hasOpcode(const std::vector<HostEvent>& events, VstInt32 opcode) {
  for (const HostEvent& event : events) {
    if (event.opcode == opcode) return true;
  }
  return false;
}

inline std::string describe(const std::vector<HostEvent>& events) {
  std::string text;
  for (const HostEvent& event : events) {
    char line[64];
    std::snprintf(line, sizeof(line), "(%d, %d, %g) ", int(event.opcode), int(event.index),
                  double(event.value));
    text += line;
  }
  return text;
}

// The gesture's report to the host: begin edit, one or more automations, end edit, all for
// `index` and nothing else.
inline void expectOneGesture(const std::vector<HostEvent>& events, VstInt32 index) {
  ASSERT_GE(events.size(), 3u) << describe(events);
  EXPECT_EQ(events.front().opcode, audioMasterBeginEdit) << describe(events);
  EXPECT_EQ(events.back().opcode, audioMasterEndEdit) << describe(events);
  EXPECT_TRUE(hasOpcode(events, audioMasterAutomate)) << describe(events);
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].opcode, audioMasterAutomate) << describe(events);
  }
  for (const HostEvent& event : events) EXPECT_EQ(event.index, index) << describe(events);
}
