// The host kit that every program loading a plug-in shares: loading a library and its entry,
// checking the record, the base host's answers and how its callback finds the host, the headless
// editor lookup, pictures, and the command-line reading. Natively with lumivane.so, under Wine
// with Lumivane.dll.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "hostkit/ArgumentError.h"
#include "hostkit/BaseHost.h"
#include "hostkit/CommandLineArguments.h"
#include "hostkit/HostOpcodes.h"
#include "hostkit/LoadError.h"
#include "hostkit/PluginEffect.h"
#include "hostkit/PluginModule.h"
#include "hostkit/RecordCheck.h"
#include "hostkit/ScreenImage.h"

namespace {

// The message of the LoadError that `load` throws, or "" when it throws none.
std::string loadErrorOf(const std::function<void()>& load) {
  // Only LoadError is caught; any other exception propagates and fails the test.
  try {
    load();
  } catch (const hostkit::LoadError& error) {
    return error.what();
  }
  return "";
}

// --- Loading ---------------------------------------------------------------------------------

struct BadLibrary {
  std::string path;
  std::string message;
};

TEST(HostKitLoading, LibrariesThatAreNoPluginsAreRefusedWithTheirReason) {
  // Three ways to fail: a path that does not exist, a file that is no library, and a library
  // without either entry name. Only the first message is matched together with its quoted path;
  // the others are matched from the fixed wording onwards.
  const BadLibrary cases[] = {
      {"no-such-plugin-library", "'no-such-plugin-library' is not a loadable plug-in library: "},
      {LUMIVANE_SOURCE_DIR "/README.md", "is not a loadable plug-in library: "},
      {LUMIVANE_NO_ENTRY_PLUGIN, "has no VST 2.4 entry point (VSTPluginMain or main)"},
  };
  for (const BadLibrary& bad : cases) {
    SCOPED_TRACE(bad.path);
    // Constructing the PluginModule is what loads the library; the object is dropped at once.
    const std::string message = loadErrorOf([&] { hostkit::PluginModule module(bad.path); });
    EXPECT_NE(message.find(bad.message), std::string::npos) << message;
    // The loader's own reason follows, never an empty one.
    EXPECT_GT(message.size(), bad.message.size() + 2) << message;
  }
}

TEST(HostKitLoading, AnEntryPointThatGivesNoEffectIsRefused) {
  // This library has VSTPluginMain, but the entry point gives no effect. createEffect reports that
  // as null, while PluginEffect turns the same refusal into a LoadError.
  hostkit::PluginModule module(LUMIVANE_NULL_ENTRY_PLUGIN);
  EXPECT_EQ(module.entryPointName(), "VSTPluginMain");
  hostkit::BaseHost host;
  EXPECT_EQ(module.createEffect(host), nullptr);
  EXPECT_NE(
      loadErrorOf([&] { hostkit::PluginEffect effect(module, host); }).find("returned no effect"),
      std::string::npos);
  // A library without the headless editor's table has none.
  EXPECT_EQ(module.headlessEditor(), nullptr);
}

// A host that counts what reaches it, to see where the callback leads.
class CountingHost : public hostkit::BaseHost {
 public:
  // Counts each request, then answers as the base host does, so the counts show which host
  // instance a callback reached.
  VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) override {
    ++calls;
    return BaseHost::answer(effect, opcode, index, value, ptr, opt);
  }
  int calls = 0;
};

TEST(HostKitLoading, ThePluginsCallbackReachesTheHostThatMadeIt) {
  hostkit::PluginModule module(LUMIVANE_PLUGIN_PATH);
  EXPECT_EQ(module.entryPointName(), "VSTPluginMain");
  CountingHost first, second;
  // Two effects from one module with different hosts. Each record's user field points at the host
  // that made it, and the static callback uses that field to find its host.
  hostkit::PluginEffect one(module, first), two(module, second);
  // Lumivane asks for the host's version while its entry point builds the effect.
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(one.record()->user, &first);
  EXPECT_EQ(two.record()->user, &second);
  // The static callback called with the second record reaches the second host only; the count of
  // the first stays at 1.
  EXPECT_EQ(hostkit::BaseHost::callback(two.record(), audioMasterVersion, 0, 0, nullptr, 0.0f),
            kVstVersion);
  EXPECT_EQ(second.calls, 2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(one.text(effGetEffectName), "Lumivane");
  // Without a record or a host being attached, the callback still tells the version.
  EXPECT_EQ(hostkit::BaseHost::callback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f),
            kVstVersion);
  // Idle, which the base host answers with 1, gets 0 here because no host is found.
  EXPECT_EQ(hostkit::BaseHost::callback(nullptr, audioMasterIdle, 0, 0, nullptr, 0.0f), 0);
  const LumivaneHeadlessEditorApi* editor = module.headlessEditor();
  // The headless editor table is optional, so its version is checked only when the library exports
  // one.
  if (editor != nullptr) {
    EXPECT_EQ(editor->version, LUMIVANE_HEADLESS_EDITOR_VERSION);
  }
}

// --- The record --------------------------------------------------------------------------------

VstIntPtr VSTCALLBACK anyDispatcher(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
  // Functions that do nothing, so that a record can have every pointer set.
  return 0;
}
void VSTCALLBACK anyProcess(AEffect*, float**, float**, VstInt32) {}
void VSTCALLBACK anyDoubleProcess(AEffect*, double**, double**, VstInt32) {}
void VSTCALLBACK anySetParameter(AEffect*, VstInt32, float) {}
float VSTCALLBACK anyGetParameter(AEffect*, VstInt32) { return 0.0f; }

// A record that passes recordFault: the right magic, a dispatcher, both parameter functions, both
// process functions promised by its flags, and two inputs and two outputs.
AEffect wholeRecord() {
  AEffect record{};
  record.magic = kEffectMagic;
  record.dispatcher = anyDispatcher;
  record.setParameter = anySetParameter;
  record.getParameter = anyGetParameter;
  record.processReplacing = anyProcess;
  record.processDoubleReplacing = anyDoubleProcess;
  record.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  record.numInputs = 2;
  record.numOutputs = 2;
  return record;
}

struct RecordCase {
  const char* fault;
  std::function<void(AEffect&)> damage;
};

TEST(HostKitRecord, EveryDamageIsNamedAndAWholeRecordPasses) {
  EXPECT_EQ(hostkit::recordFault(wholeRecord()), "");
  // Each case breaks one field of a whole record and expects that fault's wording in the report.
  // The expected 1025 outputs make kMaxChannels 1024.
  const RecordCase cases[] = {
      {"is not a VST 2.4 effect", [](AEffect& r) { r.magic = 0x50747356; }},
      {"has no dispatcher function", [](AEffect& r) { r.dispatcher = nullptr; }},
      {"no processReplacing", [](AEffect& r) { r.processReplacing = nullptr; }},
      {"no processDoubleReplacing", [](AEffect& r) { r.processDoubleReplacing = nullptr; }},
      {"has no setParameter function", [](AEffect& r) { r.setParameter = nullptr; }},
      {"has no getParameter function", [](AEffect& r) { r.getParameter = nullptr; }},
      {"declares -1 inputs", [](AEffect& r) { r.numInputs = -1; }},
      {"declares 1025 outputs", [](AEffect& r) { r.numOutputs = hostkit::kMaxChannels + 1; }},
  };
  for (const RecordCase& bad : cases) {
    AEffect record = wholeRecord();
    bad.damage(record);
    EXPECT_NE(hostkit::recordFault(record).find(bad.fault), std::string::npos) << bad.fault;
  }
  // A process function the flags do not promise may be missing.
  AEffect floatOnly = wholeRecord();
  floatOnly.flags = effFlagsCanReplacing;
  floatOnly.processDoubleReplacing = nullptr;
  EXPECT_EQ(hostkit::recordFault(floatOnly), "");
  // Zero inputs and exactly kMaxChannels outputs are the edges of what the check accepts.
  AEffect limits = wholeRecord();
  limits.numInputs = 0;
  limits.numOutputs = hostkit::kMaxChannels;
  EXPECT_EQ(hostkit::recordFault(limits), "");
}

// --- The base host -----------------------------------------------------------------------------

TEST(HostKitBaseHost, AnswersWhatEveryHostAnswers) {
  // The product string given here is what kHostGetProductString writes later.
  hostkit::BaseHost host("Test product");
  AEffect record = wholeRecord();
  record.uniqueID = 0x12345678;
  // Asks the way an effect would, with index, value and opt all zero.
  auto ask = [&](VstInt32 opcode, void* ptr = nullptr) {
    return host.answer(&record, opcode, 0, 0, ptr, 0.0f);
  };
  EXPECT_EQ(ask(audioMasterVersion), 2400);
  // kHostCurrentId is answered with the uniqueID of the record that asks.
  EXPECT_EQ(ask(hostkit::kHostCurrentId), 0x12345678);
  EXPECT_EQ(ask(audioMasterIdle), 1);
  // Automation is answered 0, while begin edit and end edit each get 1.
  EXPECT_EQ(ask(audioMasterAutomate), 0);
  EXPECT_EQ(ask(audioMasterBeginEdit), 1);
  EXPECT_EQ(ask(audioMasterEndEdit), 1);
  EXPECT_EQ(ask(hostkit::kHostGetVendorVersion), 1000);
  EXPECT_EQ(ask(hostkit::kHostGetLanguage), 1);
  EXPECT_EQ(ask(hostkit::kHostCanDo), 0);
  EXPECT_EQ(ask(12345), 0);
  char text[64];
  // Filled with 'x', so the STREQ checks prove that the terminating zero was written.
  std::fill(std::begin(text), std::end(text), 'x');
  EXPECT_EQ(ask(hostkit::kHostGetVendorString, text), 1);
  EXPECT_STREQ(text, "Velmora");
  EXPECT_EQ(ask(hostkit::kHostGetProductString, text), 1);
  EXPECT_STREQ(text, "Test product");
  EXPECT_EQ(ask(hostkit::kHostGetVendorString), 0);  // nowhere to write

  // The defaults are 44100 and 512 until the host is told otherwise.
  EXPECT_EQ(ask(hostkit::kHostGetSampleRate), 44100);
  EXPECT_EQ(ask(hostkit::kHostGetBlockSize), 512);
  host.setSampleRate(96000.0f);
  host.setBlockSize(64);
  // Rates and sizes no host runs at are not passed on.
  host.setSampleRate(0.0f);
  host.setSampleRate(1e9f);
  host.setBlockSize(0);
  // The refused settings left the last accepted ones in place, 96000 and 64.
  EXPECT_EQ(ask(hostkit::kHostGetSampleRate), 96000);
  EXPECT_EQ(ask(hostkit::kHostGetBlockSize), 64);
}

// --- Pictures ----------------------------------------------------------------------------------

TEST(HostKitScreenImage, APictureComesBackFromItsFileAndDifferencesAreCounted) {
  // A 5 x 3 image with two coloured pixels goes through a PNG file and back. The file is removed
  // before the assertions, so a failure does not leave it behind.
  hostkit::ScreenImage image(5, 3);
  image.set(0, 0, 0xFF0000);
  image.set(4, 2, 0x00FF7F);
  const std::string file = "host-kit-picture.png";
  ASSERT_TRUE(image.save(file));
  const hostkit::ScreenImage back = hostkit::ScreenImage::load(file);
  std::remove(file.c_str());
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 3);
  EXPECT_EQ(back.countDifferences(image), 0);
  EXPECT_EQ(back.at(4, 2), 0x00FF7Fu);

  hostkit::ScreenImage other = image;
  other.set(1, 1, 0x010101);
  other.set(3, 1, 0x010101);
  // Two pixels changed; each of the next two regions takes in exactly one of them, so each count
  // is 1.
  EXPECT_EQ(other.countDifferences(image), 2);
  EXPECT_EQ(other.countDifferences(image, {{1, 1, 2, 2}}), 1);
  EXPECT_EQ(other.countDifferences(image, hostkit::PixelRect{2, 0, 5, 3}), 1);
  // Images of different sizes cannot be compared, and the count is -1.
  EXPECT_EQ(other.countDifferences(hostkit::ScreenImage(5, 4)), -1);

  // A missing file loads as an empty image, and an empty image refuses to save.
  EXPECT_TRUE(hostkit::ScreenImage::load("no-such-picture.png").empty());
  EXPECT_FALSE(hostkit::ScreenImage().save("empty.png"));
}

// --- Command lines -----------------------------------------------------------------------------

// Reads `argv` the way the tools do: every option's name, with its value where it takes one.
std::vector<std::string> readAll(std::vector<const char*> argv) {
  // The tool name becomes argv[0], which the reader skips, so it never appears as a file.
  argv.insert(argv.begin(), "tool");
  hostkit::CommandLineArguments arguments(static_cast<int>(argv.size()),
                                          const_cast<char**>(argv.data()));
  std::vector<std::string> read;
  // The tool decides by name how each option takes its value: --flag takes none, --count takes a
  // number from 1 to 99, other options take any text, and plain words are files.
  while (arguments.next()) {
    if (arguments.name() == "--flag") {
      arguments.takeNoValue();
      read.push_back("flag");
    } else if (arguments.name() == "--count") {
      read.push_back("count=" + std::to_string(arguments.takeWholeNumber(1, 99)));
    } else if (arguments.isOption()) {
      // Options are recorded as name=value, so "-o x" reads as "-o=x", and "--name=a=b" splits
      // only at its first '='.
      read.push_back(arguments.name() + "=" + arguments.takeValue());
    } else {
      read.push_back("file " + arguments.argument());
    }
  }
  return read;
}

struct ArgumentCase {
  std::vector<const char*> argv;
  std::vector<std::string> read;  // empty: refused with `error`
  std::string error;
};

TEST(HostKitCommandLine, OptionsTakeTheirValuesInlineOrNextAndNumbersAreChecked) {
  // The first two cases read cleanly: a value may follow as the next word or after '=', a lone '-'
  // is a file, and "--empty=" gives an empty value. The rest are refused. A number is digits only,
  // with no sign, space or trailing letter, and it must lie from 1 to 99.
  const ArgumentCase cases[] = {
      {{"--count", "7", "--name=a=b", "-o", "x", "-", "in.wav"},
       {"count=7", "--name=a=b", "-o=x", "file -", "file in.wav"},
       ""},
      {{"--count=99", "--flag", "--empty="}, {"count=99", "flag", "--empty="}, ""},
      {{"--count"}, {}, "--count needs a value"},
      {{"--flag=1"}, {}, "--flag takes no value"},
      {{"--count", "0"}, {}, "--count needs a whole number from 1 to 99, not '0'"},
      {{"--count", "100"}, {}, "not '100'"},
      {{"--count", "-5"}, {}, "not '-5'"},
      {{"--count", "+5"}, {}, "not '+5'"},
      {{"--count", " 5"}, {}, "not ' 5'"},
      {{"--count", "5x"}, {}, "not '5x'"},
      {{"--count="}, {}, "not ''"},
  };
  for (const ArgumentCase& argumentCase : cases) {
    SCOPED_TRACE(argumentCase.argv.front());
    if (argumentCase.error.empty()) {
      EXPECT_EQ(readAll(argumentCase.argv), argumentCase.read);
      continue;
    }
    try {
      readAll(argumentCase.argv);
      // Reached only when no ArgumentError was thrown.
      ADD_FAILURE() << "accepted";
    } catch (const hostkit::ArgumentError& error) {
      EXPECT_NE(std::string(error.what()).find(argumentCase.error), std::string::npos)
          << error.what();
    }
  }
  // parseWholeNumber takes the full 64-bit range; one past UINT64_MAX is refused instead of
  // wrapping.
  EXPECT_EQ(hostkit::parseWholeNumber("--seed", "18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
  EXPECT_THROW(hostkit::parseWholeNumber("--seed", "18446744073709551616", 0, UINT64_MAX),
               hostkit::ArgumentError);
}

}  // namespace
