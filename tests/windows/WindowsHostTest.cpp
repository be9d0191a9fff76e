// Lumivane.dll as a Windows host meets it: loaded with LoadLibrary, reached through its exported
// entry points and the AEffect record, its editor opened as the child of a real top-level window,
// painted by GDI, driven by real mouse and keyboard input (SendInput from a second thread while
// this one pumps messages), and read back from the screen.

#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorLayout.h"
#include "host/VstInterface.h"
#include "tests/windows/GuiObjects.h"
#include "tests/windows/HostWindow.h"
#include "tests/windows/InputDriver.h"
#include "hostkit/SharedLibrary.h"
#include "tests/support/HostEventChecks.h"
#include "tests/support/PluginInstance.h"
#include "tests/windows/WindowCapture.h"

namespace layout = editor_layout;

namespace {

constexpr int kEditorWidth = 752;
constexpr int kEditorHeight = 160;
// Where the host windows stand on the screen: away from the origin, so that every conversion
// between screen and window coordinates is exercised, and apart, so that they never overlap.
constexpr int kHostX = 40;
constexpr int kHostY = 60;
constexpr int kSecondHostY = 300;
// The opened editor as the raster backend draws it, once its meters have settled.
const char kReferencePicture[] = LUMIVANE_SOURCE_DIR "/tests/reference/editor-opened.png";
// Host idles (20 ms apart) after which every meter has fallen to its level.
constexpr int kSettlingMilliseconds = 800;

PixelRect pixelRect(const gui::CViewRect& rect) {
  return PixelRect{rect.left, rect.top, rect.right, rect.bottom};
}

POINT centreOf(const gui::CViewRect& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::vector<PixelRect> fieldRects() {
  std::vector<PixelRect> rects;
  for (const gui::CViewRect& rect : layout::kFieldRects) rects.push_back(pixelRect(rect));
  return rects;
}

class WindowsHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OleInitialize(nullptr);
    library = new hostkit::SharedLibrary(LUMIVANE_PLUGIN_PATH);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
    OleUninitialize();
  }
  void SetUp() override { ASSERT_TRUE(library->isLoaded()) << "cannot load " LUMIVANE_PLUGIN_PATH; }

  // An editor of a second effect in a window of its own, with the parameters a host set: what
  // the first editor must show when it shows the same values.
  ScreenImage referenceEditor(const std::vector<std::pair<VstInt32, float>>& values) {
    PluginInstance reference(*library);
    for (const auto& [index, value] : values) reference.setParameter(index, value);
    HostWindow window(kHostX, kSecondHostY, kEditorWidth, kEditorHeight);
    EXPECT_TRUE(window.openEditor(reference));
    pumpMessages(100, &reference);
    ScreenImage image = captureWindow(window.editorWindow());
    reference.dispatch(effEditClose);
    return image;
  }

  static hostkit::SharedLibrary* library;
};

hostkit::SharedLibrary* WindowsHost::library = nullptr;

// --- The library and its record -------------------------------------------------------------

TEST_F(WindowsHost, BothEntryNamesGiveTheSameEffect) {
  for (const char* name : {"VSTPluginMain", "main"}) {
    PluginInstance plugin(*library, name);
    AEffect* effect = plugin.effect();
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->uniqueID, 0x3E51A7C2);
    EXPECT_EQ(effect->numInputs, 2);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_EQ(effect->numPrograms, 16);
    EXPECT_EQ(effect->numParams, 6);
    EXPECT_EQ(effect->flags, 0x1011);
    EXPECT_EQ(plugin.text(effGetEffectName), "Lumivane");
    EXPECT_EQ(plugin.text(effGetProductString), "Lumivane");
    EXPECT_EQ(plugin.text(effGetVendorString), "Velmora");
    EXPECT_EQ(plugin.dispatch(effGetVendorVersion), 2000);
    EXPECT_EQ(plugin.dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(plugin.dispatch(effGetPlugCategory), 5);
  }
  EXPECT_EQ(library->symbol("main"), library->symbol("VSTPluginMain"));
}

// The default program at 44.1 kHz: the left output is the input, the right output the input
// 881 samples later (1 ms of pre-delay and 19 ms of expression).
template <typename Sample>
void expectDefaultImpulseResponse(PluginInstance& plugin) {
  constexpr int kFrames = 2048;
  std::vector<Sample> input(kFrames, Sample(0)), left(kFrames, Sample(-1)),
      right(kFrames, Sample(-1));
  input[0] = Sample(1);
  Sample* inputs[] = {input.data(), input.data()};
  Sample* outputs[] = {left.data(), right.data()};
  AEffect* effect = plugin.effect();
  if constexpr (sizeof(Sample) == sizeof(float)) {
    effect->processReplacing(effect, inputs, outputs, kFrames);
  } else {
    effect->processDoubleReplacing(effect, inputs, outputs, kFrames);
  }
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(left[i], i == 0 ? Sample(1) : Sample(0)) << i;
    ASSERT_EQ(right[i], i == 881 ? Sample(1) : Sample(0)) << i;
  }
}

TEST_F(WindowsHost, ImpulseResponseThroughBothProcessFunctions) {
  PluginInstance single(*library);
  single.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
  single.dispatch(effMainsChanged, 0, 1);
  expectDefaultImpulseResponse<float>(single);
  PluginInstance twice(*library);
  twice.dispatch(effMainsChanged, 0, 1);
  expectDefaultImpulseResponse<double>(twice);
}

// --- The editor in a real window ---------------------------------------------------------------

TEST_F(WindowsHost, EditorOpensInTheHostWindowAndLooksLikeTheRasterPicture) {
  PluginInstance plugin(*library);
  ERect* rect = nullptr;
  ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, kEditorWidth);
  EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);

  HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(window.openEditor(plugin));
  HWND editor = window.editorWindow();
  ASSERT_NE(editor, nullptr);
  RECT client{};
  GetClientRect(editor, &client);
  EXPECT_EQ(client.right, kEditorWidth);
  EXPECT_EQ(client.bottom, kEditorHeight);

  pumpMessages(kSettlingMilliseconds, &plugin);
  const ScreenImage shown = captureWindow(editor);
  shown.save(LUMIVANE_SCREENSHOT_PATH);
  const ScreenImage raster = ScreenImage::load(kReferencePicture);
  ASSERT_FALSE(raster.empty()) << "no reference picture";
  const long outsideFields = shown.countDifferences(raster, fieldRects());
  long insideFields = 0;
  for (const PixelRect& field : fieldRects()) insideFields += shown.countDifferences(raster, field);
  std::printf(
      "Editor under GDI against the raster picture: %ld pixels differ outside the text "
      "fields, %ld inside them (fonts differ); screenshot %s\n",
      outsideFields, insideFields, LUMIVANE_SCREENSHOT_PATH);
  EXPECT_EQ(outsideFields, 0);
  plugin.dispatch(effEditClose);
}

// The display feed in a real window: after blocks of a tone whose right channel comes 881 samples
// late, nearly in opposite phase, the host's idles show the peak meters lit, the correlation meter
// fallen from full to near its bottom, and the goniometer's trace along the side axis. A second
// screenshot keeps the picture.
TEST_F(WindowsHost, WhileAudioPlaysTheMetersAndTheGoniometerShowIt) {
  PluginInstance plugin(*library);
  plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
  plugin.dispatch(effMainsChanged, 0, 1);
  HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(window.openEditor(plugin));
  pumpMessages(kSettlingMilliseconds, &plugin);
  const ScreenImage atRest = captureWindow(window.editorWindow());

  std::vector<float> input(512), left(512), right(512);
  float* inputs[] = {input.data(), input.data()};
  float* outputs[] = {left.data(), right.data()};
  double phase = 0.0;
  for (int block = 0; block < 4; ++block) {
    for (float& sample : input) sample = static_cast<float>(0.5 * std::sin(phase += 0.0536));
    plugin.effect()->processReplacing(plugin.effect(), inputs, outputs, 512);
  }
  pumpMessages(200, &plugin);
  const ScreenImage playing = captureWindow(window.editorWindow());
  std::string path = LUMIVANE_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, "-playing.png");
  playing.save(path);

  long trace = 0;
  const PixelRect goniometer = pixelRect(layout::kGoniometerRect);
  for (int y = goniometer.top; y < goniometer.bottom; ++y)
    for (int x = goniometer.left; x < goniometer.right; ++x) trace += playing.at(x, y) == 0x00FF00;
  EXPECT_GT(trace, 20) << "screenshot " << path;
  for (const gui::CViewRect& meter :
       {layout::kLeftPeakRect, layout::kRightPeakRect, layout::kCorrelationRect})
    EXPECT_GT(playing.countDifferences(atRest, pixelRect(meter)), 100) << "screenshot " << path;
  plugin.dispatch(effEditClose);
}

TEST_F(WindowsHost, DraggingKnobSixAutomatesParameterFiveAndItsFieldFollows) {
  PluginInstance plugin(*library);
  HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(window.openEditor(plugin));
  const float before = plugin.parameter(5);
  const ScreenImage beforeImage = captureWindow(window.editorWindow());
  plugin.clearEdits();

  // Round the knob's centre from its lower left to its top: the pointed angle sets the value.
  const POINT centre = centreOf(layout::kKnobRects[5]);
  const POINT start = window.toScreen(centre.x - 20, centre.y + 12);
  const POINT end = window.toScreen(centre.x + 4, centre.y - 22);
  InputDriver driver([&] {
    InputDriver::moveTo(start.x, start.y);
    InputDriver::pressLeft();
    for (int step = 1; step <= 8; ++step) {
      InputDriver::moveTo(start.x + (end.x - start.x) * step / 8,
                          start.y + (end.y - start.y) * step / 8);
    }
    InputDriver::pause(60);
    InputDriver::releaseLeft();
  });
  ASSERT_TRUE(pumpUntil([&] { return driver.done(); }, 5000, &plugin));
  pumpMessages(200, &plugin);

  expectOneGesture(plugin.edits(), 5);
  const float after = plugin.parameter(5);
  EXPECT_NE(after, before);
  EXPECT_EQ(plugin.edits()[plugin.edits().size() - 2].value, after);
  EXPECT_GT(plugin.idleRequests(), 0) << "the drag loop gives the host idle time";

  const ScreenImage shown = captureWindow(window.editorWindow());
  const PixelRect field = pixelRect(layout::kFieldRects[5]);
  EXPECT_GT(shown.countDifferences(beforeImage, field), 0) << "the field still shows the old value";
  EXPECT_EQ(shown.countDifferences(referenceEditor({{5, after}}), field), 0)
      << "field 6 does not show " << after;
  plugin.dispatch(effEditClose);
}

// An effect whose editor is open in a host window for the whole test, drawn and idled, as an
// editor is by the time a user reaches for it (a control not yet drawn reports its value with any
// gesture).
class OpenEditor : public WindowsHost {
 protected:
  void SetUp() override {
    WindowsHost::SetUp();
    plugin = std::make_unique<PluginInstance>(*library);
    window = std::make_unique<HostWindow>(kHostX, kHostY, kEditorWidth, kEditorHeight);
    ASSERT_TRUE(window->openEditor(*plugin));
    pumpMessages(200, plugin.get());
    plugin->clearEdits();
  }
  void TearDown() override {
    plugin->dispatch(effSetEditKnobMode, 0, 0);  // the mode is every editor's
    plugin->dispatch(effEditClose);
    window.reset();
    plugin.reset();
  }
  std::unique_ptr<PluginInstance> plugin;
  std::unique_ptr<HostWindow> window;
};

class FieldTyping : public OpenEditor {
 protected:
  // Clicks field 4, types, and ends with `finalKey`.
  void typeIntoFieldFour(const std::string& text, WORD finalKey) {
    const POINT field = centreOf(layout::kFieldRects[3]);
    const POINT at = window->toScreen(field.x, field.y);
    InputDriver driver([&] {
      InputDriver::clickAt(at.x, at.y);
      InputDriver::pause(150);
      InputDriver::type(text);
      InputDriver::key(finalKey);
    });
    ASSERT_TRUE(pumpUntil([&] { return driver.done(); }, 5000, plugin.get()));
    pumpMessages(200, plugin.get());
  }
};

TEST_F(FieldTyping, TypingAValueAndEnterSetsTheParameterAndTheFieldShowsIt) {
  typeIntoFieldFour("250", VK_RETURN);
  EXPECT_EQ(plugin->parameter(3), 1.0f);
  const std::vector<HostEvent> edits = plugin->edits();
  expectOneGesture(edits, 3);
  EXPECT_EQ(edits.size(), 3u) << describe(edits);
  const ScreenImage shown = captureWindow(window->editorWindow());
  EXPECT_EQ(shown.countDifferences(referenceEditor({{3, 1.0f}}), pixelRect(layout::kFieldRects[3])),
            0)
      << "field 4 does not show 100";
  EXPECT_EQ(GetWindow(window->editorWindow(), GW_CHILD), nullptr) << "the entry box stays open";
}

TEST_F(FieldTyping, EscapeLeavesTheValueAsItWas) {
  const float before = plugin->parameter(3);
  typeIntoFieldFour("7", VK_ESCAPE);
  EXPECT_EQ(plugin->parameter(3), before);
  EXPECT_FALSE(hasOpcode(plugin->edits(), audioMasterAutomate)) << describe(plugin->edits());
  const ScreenImage shown = captureWindow(window->editorWindow());
  EXPECT_EQ(shown.countDifferences(referenceEditor({}), pixelRect(layout::kFieldRects[3])), 0);
}

// A tap's press and release are both queued before the window handles the press, as with a
// touchpad's tap-to-click or a busy host: the press acts with the button it carries, though the
// button is up again when the press is handled.
class Tapping : public OpenEditor {
 protected:
  // The host events of one left click at the rectangle's centre: a tap, or a held click.
  std::vector<HostEvent> click(const gui::CViewRect& rect, bool held) {
    plugin->clearEdits();
    const POINT centre = centreOf(rect);
    const POINT at = window->toScreen(centre.x, centre.y);
    InputDriver driver([&] {
      if (held) {
        InputDriver::clickAt(at.x, at.y);
      } else {
        InputDriver::tapAt(at.x, at.y);
      }
    });
    EXPECT_TRUE(pumpUntil([&] { return driver.done(); }, 5000, plugin.get()));
    pumpMessages(200, plugin.get());
    return plugin->edits();
  }
};

TEST_F(Tapping, ATapOnAValueFieldOpensItsTextBox) {
  click(layout::kFieldRects[2], false);
  EXPECT_NE(GetWindow(window->editorWindow(), GW_CHILD), nullptr) << "no entry box opened";
}

TEST_F(Tapping, ATapOnAKnobInLinearModeIsTheGestureOfAHeldClickAndChangesNothing) {
  plugin->dispatch(effSetEditKnobMode, 0, 2);
  const float before = plugin->parameter(4);
  const std::vector<HostEvent> tapped = click(layout::kKnobRects[4], false);
  EXPECT_EQ(plugin->parameter(4), before);
  ASSERT_GE(tapped.size(), 2u) << describe(tapped);
  EXPECT_EQ(tapped.front().opcode, audioMasterBeginEdit) << describe(tapped);
  EXPECT_EQ(tapped.back().opcode, audioMasterEndEdit) << describe(tapped);
  for (const HostEvent& event : tapped) {
    EXPECT_EQ(event.index, 4) << describe(tapped);
    if (event.opcode == audioMasterAutomate) {
      EXPECT_EQ(event.value, before) << describe(tapped);
    }
  }
  const std::vector<HostEvent> held = click(layout::kKnobRects[4], true);
  EXPECT_EQ(describe(tapped), describe(held));
}

// --- Opening, closing and the window's life ------------------------------------------------------

// What the leak test counts, shown to see one more of each kind of object an editor makes, or
// could keep by mistake: the GDI objects of drawing, and the USER objects beyond windows too.
TEST(LeakMeasure, SeesOneObjectMoreOfEveryKind) {
  HWND parent = CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  struct Kind {
    const char* name;
    bool gdi;
    std::function<void*()> make;
    std::function<void(void*)> destroy;
  };
  const auto deleteObject = [](void* object) { DeleteObject(static_cast<HGDIOBJ>(object)); };
  const auto destroyWindow = [](void* window) { DestroyWindow(static_cast<HWND>(window)); };
  const Kind kinds[] = {
      {"brush", true, []() -> void* { return CreateSolidBrush(RGB(1, 2, 3)); }, deleteObject},
      {"pen", true, []() -> void* { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }, deleteObject},
      {"font", true,
       []() -> void* {
         return CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
       },
       deleteObject},
      {"bitmap", true, []() -> void* { return CreateBitmap(4, 4, 1, 32, nullptr); }, deleteObject},
      {"region", true, []() -> void* { return CreateRectRgn(0, 0, 4, 4); }, deleteObject},
      {"memory device context", true, []() -> void* { return CreateCompatibleDC(nullptr); },
       [](void* device) { DeleteDC(static_cast<HDC>(device)); }},
      {"top-level window", false,
       []() -> void* {
         return CreateWindowExA(0, "STATIC", "top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
       },
       destroyWindow},
      {"child window", false,
       [parent]() -> void* {
         return CreateWindowExA(0, "EDIT", "child", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                nullptr, nullptr);
       },
       destroyWindow},
      {"message-only window", false,
       []() -> void* {
         return CreateWindowExA(0, "STATIC", "message", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
       },
       destroyWindow},
      {"menu", false, []() -> void* { return CreateMenu(); },
       [](void* menu) { DestroyMenu(static_cast<HMENU>(menu)); }},
      {"icon", false,
       []() -> void* {
         static const BYTE andMask[128] = {}, xorMask[128] = {};
         return CreateIcon(nullptr, 32, 32, 1, 1, andMask, xorMask);
       },
       [](void* icon) { DestroyIcon(static_cast<HICON>(icon)); }},
  };
  for (const Kind& kind : kinds) {
    kind.destroy(kind.make());  // what the system makes once, on first use, is made now
    const GuiObjects before = GuiObjects::now();
    void* object = kind.make();
    ASSERT_NE(object, nullptr) << kind.name;
    const GuiObjects with = GuiObjects::now();
    kind.destroy(object);
    const GuiObjects after = GuiObjects::now();
    if (kind.gdi) {
      EXPECT_EQ(with.gdi(), before.gdi() + 1) << kind.name << ": " << with.changesSince(before);
      EXPECT_EQ(with.user(), before.user()) << kind.name << ": " << with.changesSince(before);
    } else {
      EXPECT_EQ(with.user(), before.user() + 1) << kind.name << ": " << with.changesSince(before);
    }
    EXPECT_EQ(after.gdi(), before.gdi()) << kind.name << ": " << after.changesSince(before);
    EXPECT_EQ(after.user(), before.user()) << kind.name << ": " << after.changesSince(before);
  }
  DestroyWindow(parent);
}

TEST_F(WindowsHost, TwoHundredEditorCyclesWhileAudioRunsLeakNothing) {
  PluginInstance plugin(*library);
  plugin.dispatch(effMainsChanged, 0, 1);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> input(256), left(256), right(256);
    float* inputs[] = {input.data(), input.data()};
    float* outputs[] = {left.data(), right.data()};
    float phase = 0.0f;
    while (!stop.load()) {
      for (float& sample : input) sample = std::sin(phase += 0.05f);
      plugin.effect()->processReplacing(plugin.effect(), inputs, outputs, 256);
      Sleep(1);
    }
  });
  HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
  auto cycle = [&] {
    ASSERT_EQ(plugin.dispatch(effEditOpen, 0, 0, window.handle()), 1);
    pumpMessages(25, &plugin);
    plugin.dispatch(effEditIdle);
    plugin.dispatch(effEditClose);
    pumpMessages(2);
  };
  cycle();
  const GuiObjects first = GuiObjects::now();
  for (int i = 1; i < 200; ++i) cycle();
  const GuiObjects last = GuiObjects::now();
  stop.store(true);
  audio.join();
  std::printf("GDI objects %ld -> %ld, USER objects %ld -> %ld over 200 editor cycles (%s)\n",
              first.gdi(), last.gdi(), first.user(), last.user(), last.changesSince(first).c_str());
  EXPECT_LE(last.gdi(), first.gdi()) << last.changesSince(first);
  EXPECT_LE(last.user(), first.user()) << last.changesSince(first);
  EXPECT_EQ(window.editorWindow(), nullptr);
}

std::string classNameOf(HMODULE module) {
  char name[32];
  std::snprintf(name, sizeof(name), "Plugin%p", static_cast<void*>(module));
  return name;
}

TEST_F(WindowsHost, TwoEditorsShareTheWindowClassUntilTheLastCloses) {
  HMODULE module = GetModuleHandleA("Lumivane.dll");
  ASSERT_NE(module, nullptr);
  WNDCLASSA windowClass;
  const std::string name = classNameOf(module);
  PluginInstance first(*library), second(*library);
  HostWindow firstWindow(kHostX, kHostY, kEditorWidth, kEditorHeight);
  HostWindow secondWindow(kHostX, kSecondHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(firstWindow.openEditor(first));
  ASSERT_TRUE(secondWindow.openEditor(second));
  EXPECT_TRUE(GetClassInfoA(module, name.c_str(), &windowClass));
  first.dispatch(effEditClose);
  EXPECT_TRUE(GetClassInfoA(module, name.c_str(), &windowClass))
      << "the second editor still uses it";
  pumpMessages(kSettlingMilliseconds, &second);
  EXPECT_EQ(captureWindow(secondWindow.editorWindow())
                .countDifferences(ScreenImage::load(kReferencePicture), fieldRects()),
            0);
  second.dispatch(effEditClose);
  EXPECT_FALSE(GetClassInfoA(module, name.c_str(), &windowClass));
}

TEST_F(WindowsHost, HostWindowDestroyedBeforeCloseLeavesAnEditorThatClosesAndReopens) {
  PluginInstance plugin(*library);
  {
    HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
    ASSERT_TRUE(window.openEditor(plugin));
  }
  pumpMessages(50, &plugin);
  plugin.dispatch(effEditIdle);
  plugin.dispatch(effEditClose);
  HostWindow again(kHostX, kHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(again.openEditor(plugin));
  EXPECT_NE(again.editorWindow(), nullptr);
  plugin.dispatch(effEditClose);
}

// effEditOpen with something that is no window answers 0 and leaves nothing behind: no window
// of the editor's class anywhere in the process, no window more at all, and the class is gone.
TEST_F(WindowsHost, NoWindowOrNotAWindowOpensNothing) {
  HMODULE module = GetModuleHandleA("Lumivane.dll");
  ASSERT_NE(module, nullptr);
  const std::string name = classNameOf(module);
  HWND destroyed = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(destroyed, nullptr);
  DestroyWindow(destroyed);
  const struct {
    const char* what;
    void* parent;
  } cases[] = {
      {"no window", nullptr},
      {"a number that is no window", reinterpret_cast<void*>(0x4242)},
      {"a destroyed window", destroyed},
  };
  PluginInstance plugin(*library);
  EXPECT_EQ(plugin.dispatch(effEditClose), 0);  // never opened
  for (const auto& bad : cases) {
    const long windowsBefore = countProcessWindows();
    EXPECT_EQ(plugin.dispatch(effEditOpen, 0, 0, bad.parent), 0) << bad.what;
    pumpMessages(20, &plugin);
    EXPECT_EQ(countProcessWindows(), windowsBefore) << bad.what;
    EXPECT_EQ(countProcessWindows(name.c_str()), 0) << bad.what;
    WNDCLASSA windowClass;
    EXPECT_FALSE(GetClassInfoA(module, name.c_str(), &windowClass)) << bad.what;
    plugin.dispatch(effEditIdle);
    EXPECT_EQ(plugin.dispatch(effEditClose), 0) << bad.what;
  }
  // The same effect still opens in a real window afterwards, and that shows in the counts.
  HostWindow window(kHostX, kHostY, kEditorWidth, kEditorHeight);
  ASSERT_TRUE(window.openEditor(plugin));
  EXPECT_EQ(countProcessWindows(name.c_str()), 1);
  plugin.dispatch(effEditClose);
  EXPECT_EQ(countProcessWindows(name.c_str()), 0);
}

// The test program carries images of its own under the same type and ids (8 x 8 pixels); the
// editor still takes the library's, whose background is 752 x 160.
TEST_F(WindowsHost, ImagesComeFromTheLibraryNotFromTheHostProgram) {
  ASSERT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(128), "PNG"), nullptr);
  PluginInstance plugin(*library);
  ERect* rect = nullptr;
  ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, kEditorWidth);
  EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);
}

}  // namespace
