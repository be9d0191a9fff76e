// The built plug-in library as a host meets it: loaded with the host kit's loader (dlopen or
// LoadLibrary), reached only through the exported entry point and the record it returns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/VstInterface.h"
#include "hostkit/SharedLibrary.h"

namespace {

using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback);

// What testHost answers to audioMasterVersion. SetUp puts it back to 2400 before each test, so a
// test that sets it to 0 to play a versionless host affects only itself.
VstIntPtr hostVersion = 2400;
// Every opcode the effect sent to testHost, in order. SetUp clears it just before calling the
// entry point, so a test sees only what its own effect asked while being built and afterwards.
std::vector<VstInt32> hostOpcodes;

// The host callback given to the entry point: it logs each opcode and answers only
// audioMasterVersion, with hostVersion. Every other request gets 0, and the effect pointer and
// remaining arguments are ignored.
VstIntPtr VSTCALLBACK testHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  hostOpcodes.push_back(opcode);
  return opcode == audioMasterVersion ? hostVersion : 0;
}

class PluginAbi : public ::testing::Test {
 protected:
  // The library is loaded once and shared by every test in the suite. A failed load stops here
  // with the loader's own message; SetUp then fails each test on its own check, since the pointer
  // is still set.
  static void SetUpTestSuite() {
    library = new hostkit::SharedLibrary(LUMIVANE_PLUGIN_PATH);
    ASSERT_TRUE(library->isLoaded()) << library->error();
  }
  // Runs after every test's TearDown has closed its effect, so no effect made from the library is
  // still open when the library object is deleted.
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // Each test gets a fresh effect. The host state is reset before the entry point runs, so the
  // record is built against version 2400 and hostOpcodes holds only what this call sends.
  void SetUp() override {
    ASSERT_TRUE(library != nullptr && library->isLoaded());
    hostVersion = 2400;
    hostOpcodes.clear();
    entry = reinterpret_cast<EntryPoint>(library->symbol("VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    record = entry(testHost);
    ASSERT_NE(record, nullptr);
  }
  // Closes the test's effect once and expects effClose to answer 1. When SetUp failed before a
  // record was made, nothing is dispatched.
  void TearDown() override {
    if (record) {
      EXPECT_EQ(dispatch(effClose), 1);
    }
  }

  // Calls the effect's own dispatcher through the record. Unused arguments default to zero or
  // null.
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    return record->dispatcher(record, opcode, index, value, ptr, opt);
  }
  // The buffer is pre-filled with 'x' and ended by a zero at byte 255. An answer that writes
  // nothing, or forgets its terminator, then shows up as a run of x characters instead of stale
  // stack bytes. The result is the text up to the first zero.
  std::string text(VstInt32 opcode, VstInt32 index = 0) {
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    buffer[255] = '\0';
    dispatch(opcode, index, 0, buffer);
    return buffer;
  }

  static hostkit::SharedLibrary* library;
  EntryPoint entry = nullptr;
  AEffect* record = nullptr;
};

hostkit::SharedLibrary* PluginAbi::library = nullptr;

TEST_F(PluginAbi, BothExportedNamesAreTheSameEntryPoint) {
  // A host may look up either name. The address of main must equal the VSTPluginMain pointer that
  // SetUp already fetched.
  EXPECT_EQ(library->symbol("main"), reinterpret_cast<void*>(entry));
  // Nothing of the implementation leaks out of the library.
  EXPECT_EQ(library->symbol("createEffectInstance"), nullptr);
  // The same factory under its mangled C++ name, so an exported symbol is caught whether or not it
  // has C linkage.
  EXPECT_EQ(library->symbol("_Z20createEffectInstancePFlP7AEffectiilPvfE"), nullptr);
}

TEST_F(PluginAbi, HostWithoutAVersionGetsNoEffect) {
  // With the host reporting version 0, and then with no callback at all, the entry point must
  // refuse to make an effect. The record from SetUp is unaffected and is closed as usual.
  hostVersion = 0;
  EXPECT_EQ(entry(testHost), nullptr);
  EXPECT_EQ(entry(nullptr), nullptr);
}

TEST_F(PluginAbi, RecordShowsTheEffectAsTheHostSeesIt) {
  // While building the record, the entry point asked the host exactly one thing: its version.
  EXPECT_EQ(hostOpcodes, std::vector<VstInt32>{audioMasterVersion});
  EXPECT_EQ(record->magic, 0x56737450);
  EXPECT_EQ(record->numPrograms, 16);
  EXPECT_EQ(record->numParams, 6);
  EXPECT_EQ(record->numInputs, 2);
  EXPECT_EQ(record->numOutputs, 2);
  EXPECT_EQ(record->flags, 0x1011);
  EXPECT_EQ(record->uniqueID, 0x3E51A7C2);
  EXPECT_EQ(record->version, 1);
  EXPECT_EQ(record->ioRatio, 1.0f);
  EXPECT_EQ(record->initialDelay, 0);
  EXPECT_EQ(record->resvd1, 0);
  EXPECT_EQ(record->resvd2, 0);
  // object, the effect's own pointer, must be set, while user is left null because this host never
  // fills it.
  EXPECT_NE(record->object, nullptr);
  EXPECT_EQ(record->user, nullptr);
  // None of the six function pointers may be null, including the old accumulating process
  // function.
  for (void* function :
       {reinterpret_cast<void*>(record->dispatcher), reinterpret_cast<void*>(record->process),
        reinterpret_cast<void*>(record->setParameter),
        reinterpret_cast<void*>(record->getParameter),
        reinterpret_cast<void*>(record->processReplacing),
        reinterpret_cast<void*>(record->processDoubleReplacing)}) {
    EXPECT_NE(function, nullptr);
  }
}

TEST_F(PluginAbi, IdentityAnswers) {
  EXPECT_EQ(text(effGetEffectName), "Lumivane");
  EXPECT_EQ(text(effGetProductString), "Lumivane");
  EXPECT_EQ(text(effGetVendorString), "Velmora");
  char buffer[16];
  // A 16-byte buffer holds the vendor string and its zero; the call answers 1 when it has written
  // the string.
  EXPECT_EQ(dispatch(effGetVendorString, 0, 0, buffer), 1);
  EXPECT_EQ(dispatch(effGetVendorVersion), 2000);
  EXPECT_EQ(dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(dispatch(effGetPlugCategory), 5);
  EXPECT_EQ(dispatch(effIdentify), 0x4E764566);
  EXPECT_EQ(dispatch(effGetCurrentMidiProgram), -1);
  // The default program's right side lies 881 samples behind at 44.1 kHz.
  EXPECT_EQ(dispatch(effGetTailSize), 881);
  // The answer to effSetTotalSampleToProcess is the value it was given.
  EXPECT_EQ(dispatch(effSetTotalSampleToProcess, 0, 1234), 1234);
  // effCanDo takes its question in ptr, and every question, known or not, is answered 0. Each word
  // is copied into a writable buffer because ptr is a non-const void*.
  for (const char* word : {"bypass", "receiveVstMidiEvent", "anything"}) {
    char copy[32];
    std::strcpy(copy, word);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, copy), 0) << word;
  }
  // Every index is reported automatable, even 99, which lies far past the six parameters.
  EXPECT_EQ(dispatch(effCanBeAutomated, 3), 1);
  EXPECT_EQ(dispatch(effCanBeAutomated, 99), 1);
  // Opcodes the effect does not handle answer 0.
  EXPECT_EQ(dispatch(9), 0);
  EXPECT_EQ(dispatch(100), 0);
}

// These lifecycle calls must be accepted and answer 0. The sample rate travels in opt; the block
// size and the mains state travel in value.
TEST_F(PluginAbi, LifecycleOpcodesAnswerZero) {
  EXPECT_EQ(dispatch(effOpen), 0);
  EXPECT_EQ(dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
  EXPECT_EQ(dispatch(effSetBlockSize, 0, 512), 0);
  EXPECT_EQ(dispatch(effMainsChanged, 0, 1), 0);
  EXPECT_EQ(dispatch(effMainsChanged, 0, 0), 0);
}

TEST_F(PluginAbi, ParametersThroughTheRecord) {
  const char* names[] = {"PreDelay", "Expression", "Wide", "Dry", "Wet", "Mix"};
  const char* displays[] = {"0.00", "50", "100", "0", "100", "100"};
  // For each of the six parameters, check its name, its label (only parameter 0 has one) and its
  // display text at the default values.
  for (VstInt32 i = 0; i < 6; ++i) {
    EXPECT_EQ(text(effGetParamName, i), names[i]);
    EXPECT_EQ(text(effGetParamLabel, i), i == 0 ? "ms" : "");
    EXPECT_EQ(text(effGetParamDisplay, i), displays[i]);
  }
  // Parameter 0 set to 0.5 reads back exactly, and its display follows with two decimals.
  record->setParameter(record, 0, 0.5f);
  EXPECT_EQ(record->getParameter(record, 0), 0.5f);
  EXPECT_EQ(text(effGetParamDisplay, 0), "0.50");
  // Values outside 0..1 are clamped: 7.0 reads back as 1.0 and NaN as 0.0. Indexes outside 0..5
  // read as 0 instead of failing.
  record->setParameter(record, 3, 7.0f);
  EXPECT_EQ(record->getParameter(record, 3), 1.0f);
  record->setParameter(record, 3, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(record->getParameter(record, 3), 0.0f);
  EXPECT_EQ(record->getParameter(record, 6), 0.0f);
  EXPECT_EQ(record->getParameter(record, -1), 0.0f);
}

TEST_F(PluginAbi, ProgramsThroughTheRecord) {
  for (VstInt32 i = 0; i < 16; ++i) {
    char name[24];
    // All 16 program slots start out named Default, each written into a 24-byte buffer.
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, i, 0, name), 1);
    EXPECT_STREQ(name, "Default");
  }
  // Index 16 is past the last program, so it is refused with 0; ptr, null here, must not be
  // written.
  EXPECT_EQ(dispatch(effGetProgramNameIndexed, 16, 0, nullptr), 0);

  // The program number travels in value. Program 5 is taken; 16 is out of range and leaves 5
  // current.
  EXPECT_EQ(dispatch(effSetProgram, 0, 5), 0);
  EXPECT_EQ(dispatch(effGetProgram), 5);
  EXPECT_EQ(dispatch(effSetProgram, 0, 16), 0);
  EXPECT_EQ(dispatch(effGetProgram), 5);

  // A name longer than the room is cut to its first 23 characters, which fits 24 bytes with the
  // terminator.
  char longName[] = "A program name well over twenty-three characters";
  EXPECT_EQ(dispatch(effSetProgramName, 0, 0, longName), 0);
  EXPECT_EQ(text(effGetProgramName), std::string(longName, 23));
}

// Before any effEditOpen the editor already reports its 752 x 160 rectangle at the origin, and a
// closed editor handles no input.
TEST_F(PluginAbi, ClosedEditorReportsItsRectangleAndHandlesNoInput) {
  // rect starts as a known non-null value, the fixture's own address, so the test can tell that
  // the effect really wrote its own ERect pointer into it.
  ERect* rect = reinterpret_cast<ERect*>(this);
  ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  ASSERT_NE(rect, reinterpret_cast<ERect*>(this));
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 160);
  EXPECT_EQ(rect->right, 752);
  // With the editor never opened, idle, a key press and a vendor-specific call each answer 0, and
  // so does closing it.
  EXPECT_EQ(dispatch(effEditIdle), 0);
  EXPECT_EQ(dispatch(effEditKeyDown, 65, 0, nullptr, 2.7f), 0);
  EXPECT_EQ(dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 0);
  EXPECT_EQ(dispatch(effEditClose), 0);
}

// A unit impulse goes into the first input; the second input holds 0.25 throughout and must reach
// neither output. Both outputs start at -1, so any sample the effect leaves unwritten fails the
// check.
TEST_F(PluginAbi, ImpulseThroughTheDefaultProgram) {
  constexpr int frames = 1024;
  std::vector<float> input(frames), left(frames, -1.0f), right(frames, -1.0f),
      unused(frames, 0.25f);
  input[0] = 1.0f;
  float* inputs[] = {input.data(), unused.data()};
  float* outputs[] = {left.data(), right.data()};
  record->processReplacing(record, inputs, outputs, frames);
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(left[i], i == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(right[i], i == 881 ? 1.0f : 0.0f) << i;
  }
}

TEST_F(PluginAbi, DoubleImpulseAtAnotherRate) {
  // The rate is changed before processing, and the right side's delay follows the new rate instead
  // of staying at the 881 samples of 44.1 kHz.
  EXPECT_EQ(dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
  constexpr int frames = 2048;
  std::vector<double> input(frames), left(frames), right(frames);
  input[0] = 1.0;
  // The same buffer feeds both inputs, so every output sample can come only from that one impulse.
  double* inputs[] = {input.data(), input.data()};
  double* outputs[] = {left.data(), right.data()};
  record->processDoubleReplacing(record, inputs, outputs, frames);
  // Expression 0.5 of 1919 samples: 959 samples behind.
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(left[i], i == 0 ? 1.0 : 0.0) << i;
    EXPECT_EQ(right[i], i == 959 ? 1.0 : 0.0) << i;
  }
}

}  // namespace
