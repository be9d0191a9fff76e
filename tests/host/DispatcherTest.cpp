// The dispatcher and the record of the effect base, driven through the record as a host does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "host/AudioEffectX.h"
#include "tests/effect/RecordingEditor.h"

using ::testing::_;
using ::testing::StrictMock;

namespace {

// An effect whose operations are all observed; 4 programs and 3 parameters.
class MockEffect : public AudioEffectX {
 public:
  // When given, *destroyed is set on deletion, so a test can tell that a dispatched close deleted
  // the effect.
  explicit MockEffect(audioMasterCallback host = nullptr, bool* destroyed = nullptr)
      : AudioEffectX(host, 4, 3), destroyed(destroyed) {}
  ~MockEffect() override {
    if (destroyed) *destroyed = true;
  }

  MOCK_METHOD(void, open, (), (override));
  MOCK_METHOD(void, close, (), (override));
  MOCK_METHOD(void, suspend, (), (override));
  MOCK_METHOD(void, resume, (), (override));
  MOCK_METHOD(void, setSampleRate, (float), (override));
  MOCK_METHOD(void, setBlockSize, (VstInt32), (override));
  MOCK_METHOD(void, setProgram, (VstInt32), (override));
  MOCK_METHOD(void, setProgramName, (char*), (override));
  MOCK_METHOD(void, getProgramName, (char*), (override));
  MOCK_METHOD(void, getParamLabel, (VstInt32, char*), (override));
  MOCK_METHOD(void, getParamDisplay, (VstInt32, char*), (override));
  MOCK_METHOD(void, getParamName, (VstInt32, char*), (override));
  MOCK_METHOD(bool, getProgramNameIndexed, (VstInt32, VstInt32, char*), (override));
  MOCK_METHOD(VstInt32, getChunk, (void**, bool), (override));
  MOCK_METHOD(VstInt32, setChunk, (void*, VstInt32, bool), (override));
  MOCK_METHOD(void, setParameter, (VstInt32, float), (override));
  MOCK_METHOD(float, getParameter, (VstInt32), (override));
  MOCK_METHOD(void, processReplacing, (float**, float**, VstInt32), (override));
  MOCK_METHOD(void, processDoubleReplacing, (double**, double**, VstInt32), (override));

  bool* destroyed;
};

// Fixture holding a strict mock and the record a host sees; dispatch calls through the record's
// function pointer and passes the record itself first, as a host does.
class Dispatcher : public ::testing::Test {
 protected:
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    return record->dispatcher(record, opcode, index, value, ptr, opt);
  }

  // The effect can be deleted by effClose or by a test. Its destructor sets destroyed, so it is
  // deleted here only if nothing has done so first.
  void TearDown() override {
    if (!destroyed) delete effect;
  }

  // StrictMock fails on any call not set up with EXPECT_CALL, so each test also checks that no
  // other operation is reached. Members initialise in declaration order, so record is read from an
  // effect already built.
  StrictMock<MockEffect>* effect = new StrictMock<MockEffect>(nullptr, &destroyed);
  AEffect* record = effect->getEffectRecord();
  bool destroyed = false;
  // The text tests pass this address as ptr and expect each operation to receive that same
  // address.
  char text[64] = "untouched";
};

TEST_F(Dispatcher, RecordOfTheBaseHasTheStandardValues) {
  // Expected values for an effect that sets only its program and parameter counts: one input, two
  // outputs, only the replacing flag, version 1, and every reserved field zero.
  EXPECT_EQ(record->magic, 0x56737450);
  EXPECT_EQ(record->numPrograms, 4);
  EXPECT_EQ(record->numParams, 3);
  EXPECT_EQ(record->numInputs, 1);
  EXPECT_EQ(record->numOutputs, 2);
  EXPECT_EQ(record->flags, effFlagsCanReplacing);
  EXPECT_EQ(record->uniqueID, 0x4E6F4566);
  EXPECT_EQ(record->version, 1);
  EXPECT_EQ(record->ioRatio, 1.0f);
  EXPECT_EQ(record->object, static_cast<AudioEffect*>(effect));
  EXPECT_EQ(record->resvd1, 0);
  EXPECT_EQ(record->resvd2, 0);
  EXPECT_EQ(record->initialDelay, 0);
  EXPECT_EQ(record->user, nullptr);
  for (char byte : record->future) EXPECT_EQ(byte, 0);
}

// Because close deletes the effect and sets destroyed, TearDown skips its own delete.
TEST_F(Dispatcher, EffCloseClosesDestroysTheEffectAndAnswersOne) {
  EXPECT_CALL(*effect, close());
  EXPECT_EQ(dispatch(effClose), 1);
  EXPECT_TRUE(destroyed);
}

// InSequence requires the calls in exactly this order. effMainsChanged with value 0 reaches
// suspend, and any non-zero value, 1 or -7, reaches resume.
TEST_F(Dispatcher, CoreOpcodesReachTheirOperationsAndAnswerZero) {
  {
    ::testing::InSequence order;
    EXPECT_CALL(*effect, open());
    EXPECT_CALL(*effect, setSampleRate(48000.0f));
    EXPECT_CALL(*effect, setBlockSize(256));
    EXPECT_CALL(*effect, suspend());
    EXPECT_CALL(*effect, resume());
    EXPECT_CALL(*effect, resume());
  }
  EXPECT_EQ(dispatch(effOpen), 0);
  EXPECT_EQ(dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
  EXPECT_EQ(dispatch(effSetBlockSize, 0, 256), 0);
  EXPECT_EQ(dispatch(effMainsChanged, 0, 0), 0);
  EXPECT_EQ(dispatch(effMainsChanged, 0, 1), 0);
  EXPECT_EQ(dispatch(effMainsChanged, 0, -7), 0);
  // effIdentify answers a fixed constant and calls nothing on the effect.
  EXPECT_EQ(dispatch(effIdentify), 0x4E764566);
}

// Only 0 and 3, inside the 4 programs, may reach setProgram. min() cut to 32 bits would be 0, an
// existing program, and a second setProgram(0) would exceed the one call expected, so the range
// check must look at the full value.
TEST_F(Dispatcher, EffSetProgramTakesOnlyNumbersOfExistingPrograms) {
  EXPECT_CALL(*effect, setProgram(0));
  EXPECT_CALL(*effect, setProgram(3));
  for (VstIntPtr program :
       {VstIntPtr{0}, VstIntPtr{3}, VstIntPtr{4}, VstIntPtr{-1},
        std::numeric_limits<VstIntPtr>::min(), std::numeric_limits<VstIntPtr>::max()}) {
    EXPECT_EQ(dispatch(effSetProgram, 0, program), 0) << program;
  }
  EXPECT_EQ(dispatch(effGetProgram), 0);  // the mock's setProgram stored nothing
}

TEST_F(Dispatcher, TextOpcodesPassIndexAndBuffer) {
  EXPECT_CALL(*effect, setProgramName(text));
  EXPECT_CALL(*effect, getProgramName(text));
  EXPECT_CALL(*effect, getParamLabel(2, text));
  EXPECT_CALL(*effect, getParamDisplay(1, text));
  EXPECT_CALL(*effect, getParamName(0, text));
  // The dispatcher passes value as the first argument and index as the second, so dispatch(…, 3,
  // 7) reaches (7, 3); the true answer becomes 1.
  EXPECT_CALL(*effect, getProgramNameIndexed(7, 3, text)).WillOnce(::testing::Return(true));
  EXPECT_EQ(dispatch(effSetProgramName, 0, 0, text), 0);
  EXPECT_EQ(dispatch(effGetProgramName, 0, 0, text), 0);
  EXPECT_EQ(dispatch(effGetParamLabel, 2, 0, text), 0);
  EXPECT_EQ(dispatch(effGetParamDisplay, 1, 0, text), 0);
  EXPECT_EQ(dispatch(effGetParamName, 0, 0, text), 0);
  EXPECT_EQ(dispatch(effGetProgramNameIndexed, 3, 7, text), 1);
}

// With no buffer there is nothing to write into or read from: no operation is called (the strict
// mock fails on any) and the answer is 0.
TEST_F(Dispatcher, TextOpcodesWithoutABufferDoNothing) {
  // effGetChunk is listed too: with no place to write the chunk's address, getChunk must not be
  // called.
  for (VstInt32 opcode :
       {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
        effGetProgramNameIndexed, effGetEffectName, effGetVendorString, effGetProductString,
        effCanDo, effString2Parameter, effShellGetNextPlugin, effGetChunk}) {
    EXPECT_EQ(dispatch(opcode, 0, 0, nullptr), 0) << opcode;
  }
}

// index 1 must arrive as preset true and index 0 as false; for effSetChunk, value carries the byte
// count, 4.
TEST_F(Dispatcher, ChunkOpcodesPassThePresetFlagFromTheIndex) {
  void* data = nullptr;
  char bytes[4] = {};
  EXPECT_CALL(*effect, getChunk(&data, true)).WillOnce(::testing::Return(0));
  EXPECT_CALL(*effect, setChunk(bytes, 4, false)).WillOnce(::testing::Return(0));
  EXPECT_EQ(dispatch(effGetChunk, 1, 0, &data), 0);
  EXPECT_EQ(dispatch(effSetChunk, 0, 4, bytes), 0);
}

// One request, sent with a null ptr, and the answer the base must give to it.
struct DefaultAnswer {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  VstIntPtr expected;
};

TEST_F(Dispatcher, UnhandledAndQueryOpcodesGiveTheirDefaults) {
  // The raw numbers, including -1 and 100, have no named constant here and must all answer 0.
  // effCanBeAutomated answers 1 even outside the 3 parameters, effSetTotalSampleToProcess echoes
  // its value, and effGetCurrentMidiProgram answers -1. The editor requests answer 0 because this
  // fixture sets no editor.
  const DefaultAnswer answers[] = {
      {9, 0, 0, 0},
      {16, 0, 0, 0},
      {17, 0, 0, 0},
      {18, 0, 0, 0},
      {20, 0, 0, 0},
      {21, 0, 0, 0},
      {28, 0, 0, 0},
      {30, 0, 0, 0},
      {31, 0, 0, 0},
      {32, 0, 0, 0},
      {36, 0, 0, 0},
      {37, 0, 0, 0},
      {43, 0, 0, 0},
      {46, 0, 0, 0},
      {53, 0, 0, 0},
      {54, 0, 0, 0},
      {55, 0, 0, 0},
      {57, 0, 0, 0},
      {80, 0, 0, 0},
      {100, 0, 0, 0},
      {-1, 0, 0, 0},
      {effProcessEvents, 0, 0, 0},
      {effGetTailSize, 0, 0, 0},
      {effCanBeAutomated, 3, 0, 1},
      {effCanBeAutomated, 99, 0, 1},
      {effCanBeAutomated, -1, 0, 1},
      {effGetPlugCategory, 0, 0, kPlugCategUnknown},
      {effGetVstVersion, 0, 0, 2400},
      {effGetCurrentMidiProgram, 0, 0, -1},
      {effSetTotalSampleToProcess, 0, 1234, 1234},
      {effSetBypass, 0, 1, 0},
      {effStartProcess, 0, 0, 0},
      {effStopProcess, 0, 0, 0},
      {effSetProcessPrecision, 0, 1, 0},
      {effGetNumMidiInputChannels, 0, 0, 0},
      {effEditGetRect, 0, 0, 0},
      {effEditOpen, 0, 0, 0},
      {effEditClose, 0, 0, 0},
      {effEditIdle, 0, 0, 0},
      {effEditKeyDown, 65, 0, 0},
      {effSetEditKnobMode, 0, 2, 0},
  };
  for (const DefaultAnswer& answer : answers) {
    EXPECT_EQ(dispatch(answer.opcode, answer.index, answer.value, nullptr), answer.expected)
        << "opcode " << answer.opcode << " index " << answer.index;
  }
}

// An effect that overrides nothing but the one pure operation: every answer is the base's own.
class PlainEffect : public AudioEffectX {
 public:
  PlainEffect() : AudioEffectX(nullptr, 4, 3) {}
  void processReplacing(float**, float**, VstInt32) override {}
};

// Every opcode from 0 to 80 asked with no pointer and zero arguments, as a careless host or a
// probing scanner does. The effect's own dispatcher is called rather than the record's, which
// destroys the effect on effClose (pinned above).
TEST(DispatcherTable, EveryOpcodeAskedWithNothingGivesTheBaseAnswer) {
  // Zero for every opcode except the four set below; the opcode is the index, so the array covers
  // 0 to 80 inclusive.
  VstIntPtr answers[81] = {};
  answers[effIdentify] = 0x4E764566;
  answers[effCanBeAutomated] = 1;
  answers[effGetVstVersion] = 2400;
  answers[effGetCurrentMidiProgram] = -1;  // no MIDI programs
  PlainEffect effect;
  for (VstInt32 opcode = 0; opcode <= 80; ++opcode)
    EXPECT_EQ(effect.dispatcher(opcode, 0, 0, nullptr, 0.0f), answers[opcode]) << opcode;
}

// Writes down which operation a request reached and with which arguments ("buf" for the test's
// buffer), and answers `reply`: the operations that answer yes or no say yes for any non-zero
// reply.
class TracingEffect : public AudioEffectX {
 public:
  // buffer is only compared with pointer arguments, so the test's buffer prints as "buf".
  explicit TracingEffect(void* buffer) : AudioEffectX(nullptr, 4, 3), buffer(buffer) {}
  void processReplacing(float**, float**, VstInt32) override {}

  VstInt32 processEvents(void* events) override { return note("processEvents", events); }
  // In the bool overrides the VstInt32 that note returns becomes true for any non-zero reply; that
  // is how reply 7 turns into yes.
  bool canBeAutomated(VstInt32 index) override { return note("canBeAutomated", index); }
  bool string2parameter(VstInt32 index, char* text) override {
    return note("string2parameter", index, text);
  }
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
    return note("getProgramNameIndexed", category, index, text);
  }
  bool getInputProperties(VstInt32 index, void* properties) override {
    return note("getInputProperties", index, properties);
  }
  bool getOutputProperties(VstInt32 index, void* properties) override {
    return note("getOutputProperties", index, properties);
  }
  VstInt32 getPlugCategory() override { return note("getPlugCategory"); }
  bool offlineNotify(void* ptr, VstInt32 numAudioFiles, bool start) override {
    return note("offlineNotify", ptr, numAudioFiles, start);
  }
  bool offlinePrepare(void* ptr, VstInt32 count) override {
    return note("offlinePrepare", ptr, count);
  }
  bool offlineRun(void* ptr, VstInt32 count) override { return note("offlineRun", ptr, count); }
  bool processVariableIo(void* variableIo) override {
    return note("processVariableIo", variableIo);
  }
  bool setSpeakerArrangement(VstIntPtr inputs, void* outputs) override {
    return note("setSpeakerArrangement", inputs, outputs);
  }
  bool setBypass(bool onOff) override { return note("setBypass", onOff); }
  bool getEffectName(char* name) override { return note("getEffectName", name); }
  bool getVendorString(char* text) override { return note("getVendorString", text); }
  bool getProductString(char* text) override { return note("getProductString", text); }
  VstInt32 getVendorVersion() override { return note("getVendorVersion"); }
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override {
    return note("vendorSpecific", index, value, ptr, opt);
  }
  VstInt32 canDo(char* text) override { return note("canDo", text); }
  VstInt32 getTailSize() override { return note("getTailSize"); }
  bool getParameterProperties(VstInt32 index, void* properties) override {
    return note("getParameterProperties", index, properties);
  }
  VstInt32 getVstVersion() override { return note("getVstVersion"); }
  VstInt32 getMidiProgramName(VstInt32 channel, void* name) override {
    return note("getMidiProgramName", channel, name);
  }
  VstInt32 getCurrentMidiProgram(VstInt32 channel, void* program) override {
    return note("getCurrentMidiProgram", channel, program);
  }
  VstInt32 getMidiProgramCategory(VstInt32 channel, void* category) override {
    return note("getMidiProgramCategory", channel, category);
  }
  bool hasMidiProgramsChanged(VstInt32 channel) override {
    return note("hasMidiProgramsChanged", channel);
  }
  bool getMidiKeyName(VstInt32 channel, void* keyName) override {
    return note("getMidiKeyName", channel, keyName);
  }
  bool beginSetProgram() override { return note("beginSetProgram"); }
  bool endSetProgram() override { return note("endSetProgram"); }
  bool getSpeakerArrangement(VstSpeakerArrangement** inputs,
                             VstSpeakerArrangement** outputs) override {
    return note("getSpeakerArrangement", inputs, outputs);
  }
  VstInt32 getNextShellPlugin(char* name) override { return note("getNextShellPlugin", name); }
  VstInt32 startProcess() override { return note("startProcess"); }
  VstInt32 stopProcess() override { return note("stopProcess"); }
  VstIntPtr setTotalSampleToProcess(VstIntPtr value) override {
    return note("setTotalSampleToProcess", value);
  }
  bool setPanLaw(VstInt32 type, float value) override { return note("setPanLaw", type, value); }
  VstInt32 beginLoadBank(void* info) override { return note("beginLoadBank", info); }
  VstInt32 beginLoadProgram(void* info) override { return note("beginLoadProgram", info); }
  bool setProcessPrecision(VstInt32 precision) override {
    return note("setProcessPrecision", precision);
  }
  VstInt32 getNumMidiInputChannels() override { return note("getNumMidiInputChannels"); }
  VstInt32 getNumMidiOutputChannels() override { return note("getNumMidiOutputChannels"); }

  // trace holds every traced call since construction; reply is what each one answers.
  std::string trace;
  VstInt32 reply = 0;

 private:
  // A pointer prints as "buf", "null" or "elsewhere" by comparison with buffer, a bool as true or
  // false, and anything else as streamed, so 0.5f prints 0.5.
  template <typename Arg>
  void put(std::ostream& out, Arg arg) const {
    if constexpr (std::is_pointer_v<Arg>)
      out << (arg == buffer ? "buf" : arg == nullptr ? "null" : "elsewhere");
    else if constexpr (std::is_same_v<Arg, bool>)
      out << (arg ? "true" : "false");
    else
      out << arg;
  }

  // Appends "name(arg,arg)" to trace and answers reply. The fold writes the separator before each
  // argument and only then sets it to ",", so commas fall only between arguments; with no
  // arguments the fold is empty and separator goes unused, hence [[maybe_unused]].
  template <typename... Args>
  VstInt32 note(const char* name, Args... args) {
    std::ostringstream out;
    out << name << '(';
    [[maybe_unused]] const char* separator = "";
    ((out << separator, put(out, args), separator = ","), ...);
    out << ')';
    trace += out.str();
    return reply;
  }

  const void* buffer;
};

// One request, the trace it must leave, and the kind of answer it must give.
struct Routing {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
  const char* trace;
  bool yesOrNo;  // the operation answers yes or no, and the dispatcher 1 or 0
};

// Every extension operation a host's request reaches, with the arguments it is given and the
// answer that comes back: a yes-or-no operation answers 1 or 0, any other its own number.
TEST(DispatcherTable, ExtensionOpcodesReachTheirOperationsWithTheirArguments) {
  // Index 3, value 5 and opt 0.5 are all different, so the trace shows which request field fed
  // which argument: getProgramNameIndexed(5,3,buf) takes value as its first argument. For
  // effOfflineNotify and effSetBypass, a non-zero field becomes true.
  const Routing routes[] = {
      {effProcessEvents, 3, 5, 0.5f, "processEvents(buf)", false},
      {effCanBeAutomated, 3, 5, 0.5f, "canBeAutomated(3)", true},
      {effString2Parameter, 3, 5, 0.5f, "string2parameter(3,buf)", true},
      {effGetProgramNameIndexed, 3, 5, 0.5f, "getProgramNameIndexed(5,3,buf)", true},
      {effGetInputProperties, 3, 5, 0.5f, "getInputProperties(3,buf)", true},
      {effGetOutputProperties, 3, 5, 0.5f, "getOutputProperties(3,buf)", true},
      {effGetPlugCategory, 3, 5, 0.5f, "getPlugCategory()", false},
      {effOfflineNotify, 3, 5, 0.5f, "offlineNotify(buf,5,true)", true},
      {effOfflineNotify, 0, 5, 0.5f, "offlineNotify(buf,5,false)", true},
      {effOfflinePrepare, 3, 5, 0.5f, "offlinePrepare(buf,5)", true},
      {effOfflineRun, 3, 5, 0.5f, "offlineRun(buf,5)", true},
      {effProcessVarIo, 3, 5, 0.5f, "processVariableIo(buf)", true},
      {effSetSpeakerArrangement, 3, 5, 0.5f, "setSpeakerArrangement(5,buf)", true},
      {effSetBypass, 3, 5, 0.5f, "setBypass(true)", true},
      {effSetBypass, 3, 0, 0.5f, "setBypass(false)", true},
      {effGetEffectName, 3, 5, 0.5f, "getEffectName(buf)", true},
      {effGetVendorString, 3, 5, 0.5f, "getVendorString(buf)", true},
      {effGetProductString, 3, 5, 0.5f, "getProductString(buf)", true},
      {effGetVendorVersion, 3, 5, 0.5f, "getVendorVersion()", false},
      {effVendorSpecific, 3, 5, 0.5f, "vendorSpecific(3,5,buf,0.5)", false},
      {effCanDo, 3, 5, 0.5f, "canDo(buf)", false},
      {effGetTailSize, 3, 5, 0.5f, "getTailSize()", false},
      {effGetParameterProperties, 3, 5, 0.5f, "getParameterProperties(3,buf)", true},
      {effGetVstVersion, 3, 5, 0.5f, "getVstVersion()", false},
      {effGetMidiProgramName, 3, 5, 0.5f, "getMidiProgramName(3,buf)", false},
      {effGetCurrentMidiProgram, 3, 5, 0.5f, "getCurrentMidiProgram(3,buf)", false},
      {effGetMidiProgramCategory, 3, 5, 0.5f, "getMidiProgramCategory(3,buf)", false},
      {effHasMidiProgramsChanged, 3, 5, 0.5f, "hasMidiProgramsChanged(3)", true},
      {effGetMidiKeyName, 3, 5, 0.5f, "getMidiKeyName(3,buf)", true},
      {effBeginSetProgram, 3, 5, 0.5f, "beginSetProgram()", true},
      {effEndSetProgram, 3, 5, 0.5f, "endSetProgram()", true},
      // Its answer is 0 whatever the operation says; value carries the inputs' address.
      {effGetSpeakerArrangement, 3, 0, 0.5f, "getSpeakerArrangement(null,buf)", true},
      {effShellGetNextPlugin, 3, 5, 0.5f, "getNextShellPlugin(buf)", false},
      {effStartProcess, 3, 5, 0.5f, "startProcess()", false},
      {effStopProcess, 3, 5, 0.5f, "stopProcess()", false},
      {effSetTotalSampleToProcess, 3, 5, 0.5f, "setTotalSampleToProcess(5)", false},
      {effSetPanLaw, 3, 5, 0.5f, "setPanLaw(5,0.5)", true},
      {effBeginLoadBank, 3, 5, 0.5f, "beginLoadBank(buf)", false},
      {effBeginLoadProgram, 3, 5, 0.5f, "beginLoadProgram(buf)", false},
      {effSetProcessPrecision, 3, 5, 0.5f, "setProcessPrecision(5)", true},
      {effGetNumMidiInputChannels, 3, 5, 0.5f, "getNumMidiInputChannels()", false},
      {effGetNumMidiOutputChannels, 3, 5, 0.5f, "getNumMidiOutputChannels()", false},
  };
  char buffer[64] = "";
  // Each route runs twice. Reply 7 checks that yes-or-no answers become 1 and that other answers
  // pass the number through. Reply 0 checks the zero answers.
  for (VstInt32 reply : {7, 0}) {
    for (const Routing& route : routes) {
      // A fresh effect for each route leaves only this request in trace.
      TracingEffect effect(buffer);
      effect.reply = reply;
      VstIntPtr expected = route.yesOrNo ? (reply != 0 ? 1 : 0) : reply;
      if (route.opcode == effGetSpeakerArrangement) expected = 0;
      EXPECT_EQ(effect.dispatcher(route.opcode, route.index, route.value, buffer, route.opt),
                expected)
          << route.trace << " replying " << reply;
      EXPECT_EQ(effect.trace, route.trace);
    }
  }
}

// The inputs' address travels in value as an integer and the outputs' address in ptr, and null
// must be written through each one given. Both start pointing at dummy so the write shows.
TEST_F(Dispatcher, SpeakerArrangementAnswersNullThroughBothPointers) {
  int dummy = 0;
  auto* inputs = reinterpret_cast<VstSpeakerArrangement*>(&dummy);
  auto* outputs = reinterpret_cast<VstSpeakerArrangement*>(&dummy);
  EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputs), &outputs),
            0);
  EXPECT_EQ(inputs, nullptr);
  EXPECT_EQ(outputs, nullptr);

  // A host that passes only one address gets only that one written; none is no crash either.
  outputs = reinterpret_cast<VstSpeakerArrangement*>(&dummy);
  EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, 0, &outputs), 0);
  EXPECT_EQ(outputs, nullptr);
  EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, 0, nullptr), 0);
}

// Each record function must reach its effect operation with the same arguments, and the 0.25 from
// getParameter must come back through the record.
TEST_F(Dispatcher, RecordFunctionsForwardToTheEffect) {
  float sample = 0.5f;
  float* floats[] = {&sample, &sample};
  double wide = 0.5;
  double* doubles[] = {&wide, &wide};
  EXPECT_CALL(*effect, setParameter(2, 0.75f));
  EXPECT_CALL(*effect, getParameter(1)).WillOnce(::testing::Return(0.25f));
  EXPECT_CALL(*effect, processReplacing(floats, floats, 1));
  EXPECT_CALL(*effect, processDoubleReplacing(doubles, doubles, 1));
  record->setParameter(record, 2, 0.75f);
  EXPECT_EQ(record->getParameter(record, 1), 0.25f);
  record->processReplacing(record, floats, floats, 1);
  record->processDoubleReplacing(record, doubles, doubles, 1);
  record->process(record, floats, floats, 1);  // the retired accumulating process does nothing
  EXPECT_EQ(sample, 0.5f);
}

class EditorDispatch : public Dispatcher {
 protected:
  // The effect takes the editor, so deleting the effect, here or in TearDown, also deletes the
  // editor.
  void SetUp() override {
    editor = new RecordingEditor(effect, true, &editorDestroyed);
    effect->setEditor(editor);
  }
  RecordingEditor* editor = nullptr;
  bool editorDestroyed = false;
};

TEST_F(EditorDispatch, AttachingAnEditorRaisesTheFlagAndTheEffectOwnsIt) {
  // Setting an editor adds effFlagsHasEditor to the record's flags; setting none removes it again.
  EXPECT_EQ(record->flags, effFlagsCanReplacing | effFlagsHasEditor);
  effect->setEditor(editor);  // the same editor again: kept
  EXPECT_FALSE(editorDestroyed);
  effect->setEditor(nullptr);  // a different one: the previous goes
  EXPECT_TRUE(editorDestroyed);
  EXPECT_EQ(record->flags, effFlagsCanReplacing);

  bool secondDestroyed = false;
  effect->setEditor(new RecordingEditor(effect, true, &secondDestroyed));
  // Deleting the effect deletes the editor it holds. The effect's destructor sets destroyed, so
  // TearDown does not delete it again.
  delete effect;
  EXPECT_TRUE(secondDestroyed);
}

TEST_F(EditorDispatch, WindowOpcodesReachTheEditor) {
  ERect* rect = nullptr;
  // The answer is 1, and the address written through ptr is the editor's own rectangle.
  EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect, &editor->rectangle);
  int window = 0;
  EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
  EXPECT_TRUE(editor->isOpen());
  // Idle and close answer 0 yet still reach the editor.
  EXPECT_EQ(dispatch(effEditIdle), 0);
  EXPECT_EQ(editor->idles, 1);
  EXPECT_EQ(dispatch(effEditClose), 0);
  EXPECT_FALSE(editor->isOpen());

  // No place for the rectangle, no parent window: the editor is not asked.
  EXPECT_EQ(dispatch(effEditGetRect, 0, 0, nullptr), 0);
  EXPECT_EQ(dispatch(effEditOpen, 0, 0, nullptr), 0);
  EXPECT_FALSE(editor->isOpen());

  // When the editor refuses, open answers 0.
  editor->answer = false;
  EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 0);
}

struct KeyCase {
  VstInt32 index;
  VstIntPtr value;
  float opt;
  VstInt32 character;
  unsigned char virt;
  unsigned char modifier;
};

TEST_F(EditorDispatch, KeyOpcodesBuildTheKeyRecord) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row is index, value, opt and the expected character, virt and modifier. The character is
  // the index; virt is value's low byte (0x1234 gives 0x34, -1 gives 0xff). The modifier is opt
  // cut toward zero and wrapped to a byte: 2.7 gives 2, 258.9 gives 2, -1.5 gives 0xff. NaN and
  // ±1e30 give 0.
  const KeyCase cases[] = {
      {65, 0, 2.7f, 65, 0, 2},     {13, 0x1234, 1.0f, 13, 0x34, 1},
      {0, -1, 258.9f, 0, 0xff, 2}, {-5, 0, -1.5f, -5, 0, 0xff},
      {0, 0, nan, 0, 0, 0},        {0, 0, 1e30f, 0, 0, 0},
      {0, 0, -1e30f, 0, 0, 0},
  };
  for (const KeyCase& key : cases) {
    editor->keysDown.clear();
    editor->keysUp.clear();
    EXPECT_EQ(dispatch(effEditKeyDown, key.index, key.value, nullptr, key.opt), 1);
    EXPECT_EQ(dispatch(effEditKeyUp, key.index, key.value, nullptr, key.opt), 1);
    ASSERT_EQ(editor->keysDown.size(), 1u);
    ASSERT_EQ(editor->keysUp.size(), 1u);
    for (const VstKeyCode& seen : {editor->keysDown[0], editor->keysUp[0]}) {
      EXPECT_EQ(seen.character, key.character);
      EXPECT_EQ(seen.virt, key.virt);
      EXPECT_EQ(seen.modifier, key.modifier) << "opt " << key.opt;
    }
  }
  // When the editor refuses, a key answers 0.
  editor->answer = false;
  EXPECT_EQ(dispatch(effEditKeyDown, 65), 0);
}

TEST_F(EditorDispatch, KnobModeAndWheelReachTheEditor) {
  // The knob mode comes from value; the editor records 2 and the answer is 1.
  EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 2), 1);
  EXPECT_EQ(editor->knobModes, std::vector<VstInt32>{2});

  // Only this index and value together make a wheel request. opt is the step and reaches the
  // editor unchanged, a negative step included.
  EXPECT_EQ(dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 1);
  EXPECT_EQ(dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, -2.0f), 1);
  EXPECT_EQ(editor->wheelSteps, (std::vector<float>{1.0f, -2.0f}));

  // Any other vendor request is not the wheel.
  EXPECT_EQ(dispatch(effVendorSpecific, 0x73744341, 0, nullptr, 1.0f), 0);
  EXPECT_EQ(dispatch(effVendorSpecific, 0, 0x57686565, nullptr, 1.0f), 0);
  EXPECT_EQ(editor->wheelSteps.size(), 2u);

  editor->answer = false;
  EXPECT_EQ(dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 0);
}

}  // namespace
