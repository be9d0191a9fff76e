// The frame in a headless window: its native window, paints, idle redraws, presses, wheel, keys,
// Tab focus, the editor link, the window going away, and the drop target.

#include <gtest/gtest.h>

#include "gui/CDragContainer.h"
#include "gui/CDropTarget.h"
#include "gui/COffscreenContext.h"
#include "gui/platform/VirtualKeys.h"
#include "tests/gui/FrameSupport.h"

using gui::CFrame;
using gui::CRgbColor;
using gui::CViewPoint;
using gui::CViewRect;
using gui::platform::makeColor;
using gui::raster::HeadlessWindow;
using gui::raster::RasterInput;

namespace {

// kRed is what a RecordingView paints by default, kFrameColor matches the fixture's background (0,
// 0, 64), and kButtonFace is what the window shows before any paint.
const gui::platform::PlatformColor kRed = makeColor(200, 10, 20);
const gui::platform::PlatformColor kFrameColor = makeColor(0, 0, 64);
const gui::platform::PlatformColor kButtonFace = 0xF0F0F0;

// The frame makes a child window of its own 200 x 100 size at the host's origin (100, 50),
// registers it as a drop target, and the new window asks for its first paint.
TEST_F(FrameInWindow, OwnsAChildWindowOfItsSizeInsideTheHostWindow) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(frame->getNativeWindow(), window->handle());
  EXPECT_EQ(frame->getParentWindow(), host.handle());
  EXPECT_EQ(window->getWidth(), 200);
  EXPECT_EQ(window->getHeight(), 100);
  EXPECT_EQ(window->getScreenOrigin(), CViewPoint(100, 50));
  EXPECT_TRUE(window->hasPendingPaint());  // a new window asks for its first paint
  EXPECT_TRUE(window->isDropTargetRegistered());
  EXPECT_TRUE(frame->isDropActive());
  EXPECT_TRUE(frame->getOpenFlag());
  EXPECT_EQ(frame->getParentFrame(), frame);
}

// Two frames share one host. Deleting the first must not unhook the second frame's window from
// input: a press still reaches its view.
TEST(FrameWindows, AFrameStillHearsItsWindowAfterAnotherFrameHasClosed) {
  HeadlessWindow host(300, 300);
  EventLog log;
  auto* first = new CFrame(CViewRect(0, 0, 10, 10), host.handle(), nullptr);
  auto* second = new CFrame(CViewRect(0, 0, 50, 50), host.handle(), nullptr);
  second->addView(new RecordingView("v", CViewRect(0, 0, 50, 50), &log));
  delete first;
  HeadlessWindow* window = HeadlessWindow::fromHandle(second->getNativeWindow());
  ASSERT_NE(window, nullptr);
  window->press(CViewPoint(5, 5), gui::kLeftButton);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "v mouseDown (5,5) 1");
  delete second;
  RasterInput::reset();
}

// A parent handle that is not a HeadlessWindow (here the address of an int), or a null one, yields
// no native window. Turning drop on then fails, turning it off succeeds, and idle does nothing
// harmful.
TEST(FrameWindows, AParentThatIsNoHeadlessWindowGivesNoWindow) {
  int notAWindow = 0;
  auto* frame = new CFrame(CViewRect(0, 0, 10, 10), &notAWindow, nullptr);
  EXPECT_EQ(frame->getNativeWindow(), nullptr);
  EXPECT_FALSE(frame->setDropActive(true));
  EXPECT_TRUE(frame->setDropActive(false));  // not active: nothing to do
  frame->idle();
  delete frame;
  auto* windowless = new CFrame(CViewRect(0, 0, 10, 10), nullptr, nullptr);
  EXPECT_EQ(windowless->getNativeWindow(), nullptr);
  delete windowless;
}

// Before the first paint, idle draws nothing and the screen still shows the button face.
// dispatchPaint draws the tree once and clears the pending paint, so a second dispatch returns
// false.
TEST_F(FrameInWindow, NothingIsDrawnOnIdleBeforeTheFirstPaint) {
  RecordingView* view = addView("v", CViewRect(10, 10, 30, 30));
  frame->idle();
  EXPECT_EQ(view->drawCount, 0);
  EXPECT_EQ(screen(15, 15), kButtonFace);
  EXPECT_TRUE(window->dispatchPaint());
  EXPECT_EQ(view->drawCount, 1);
  EXPECT_EQ(screen(15, 15), kRed);
  EXPECT_EQ(screen(50, 50), kFrameColor);
  EXPECT_FALSE(window->hasPendingPaint());
  EXPECT_FALSE(window->dispatchPaint());
}

// Only the dirty view is drawn again, and only its rectangle, 10 to 29 on each axis, is copied. So
// (29, 29) shows the new green while (31, 31), one pixel past the exclusive edge, does not show
// the yellow.
TEST_F(FrameInWindow, IdleRedrawsADirtyViewAndCopiesOnlyItsRectangle) {
  RecordingView* view = addView("v", CViewRect(10, 10, 30, 30));
  RecordingView* other = addView("other", CViewRect(100, 10, 120, 30));
  window->dispatchPaint();
  view->color = CRgbColor(0, 200, 0);
  view->setDirty(true);
  // Drawn into the buffer behind the frame's back: no redraw covers it, so it stays unseen.
  frame->getBackBuffer()->drawPoint(CViewPoint(150, 80), CRgbColor(255, 255, 0));
  frame->getBackBuffer()->drawPoint(CViewPoint(31, 31), CRgbColor(255, 255, 0));
  frame->idle();
  EXPECT_EQ(view->drawCount, 2);
  EXPECT_EQ(other->drawCount, 1);
  EXPECT_EQ(screen(15, 15), makeColor(0, 200, 0));
  EXPECT_EQ(screen(29, 29), makeColor(0, 200, 0));
  EXPECT_NE(screen(150, 80), makeColor(255, 255, 0));
  EXPECT_NE(screen(31, 31), makeColor(255, 255, 0));  // just outside the redrawn rectangle
  frame->idle();                                      // nothing dirty: nothing drawn
  EXPECT_EQ(view->drawCount, 2);
}

// Marking the whole frame dirty redraws the tree and copies all 200 x 100 pixels, which paints
// over the point drawn straight onto the window.
TEST_F(FrameInWindow, AnIdleAfterTheWholeFrameWasMarkedCopiesAllOfIt) {
  addView("v", CViewRect(10, 10, 30, 30));
  window->dispatchPaint();
  {
    // Something drew straight onto the window, far from any view.
    gui::CDrawContext onWindow(frame, nullptr, frame->getNativeWindow());
    onWindow.drawPoint(CViewPoint(150, 80), CRgbColor(255, 255, 0));
  }
  ASSERT_EQ(screen(150, 80), makeColor(255, 255, 0));
  frame->setDirty(true);
  frame->idle();
  EXPECT_EQ(screen(150, 80), makeColor(0, 0, 64)) << "the whole tree was drawn again and copied";
}

// The back buffer is painted green everywhere; paint(10, 20, 30, 40) then redraws the tree only
// within x 10 to 29 and y 20 to 39. Back pixel (29, 39) turns red while (30, 39) stays green.
// Screen pixel (30, 39) is still red from the first paint, which shows the green outside was never
// copied.
TEST_F(FrameInWindow, APaintCopiesExactlyItsRectangle) {
  addView("v", CViewRect(0, 0, 200, 100));
  window->dispatchPaint();
  gui::COffscreenContext* back = frame->getBackBuffer();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) back->drawPoint(CViewPoint(x, y), CRgbColor(0, 255, 0));
  }
  window->paint(CViewRect(10, 20, 30, 40));
  // Inside: redrawn from the tree; outside: the window kept what it showed.
  EXPECT_EQ(screen(10, 20), kRed);
  EXPECT_EQ(screen(29, 39), kRed);
  EXPECT_EQ(screen(30, 39), kRed);
  EXPECT_EQ(back->getDevice()->getPixel(30, 39), makeColor(0, 255, 0));
  EXPECT_EQ(back->getDevice()->getPixel(29, 39), kRed);
}

// A press on an empty spot clears the focus view, logs only its loseFocus, and marks it dirty so
// it is drawn without focus.
TEST_F(FrameInWindow, APressAnywhereTakesTheFocusAway) {
  RecordingView* focused = addView("focused", CViewRect(10, 10, 30, 30));
  focused->setWantsFocus(true);
  frame->setFocusView(focused);
  focused->setDirty(false);
  log.clear();
  window->press(CViewPoint(150, 80));
  EXPECT_EQ(frame->getFocusView(), nullptr);
  EXPECT_EQ(log, (EventLog{"focused loseFocus"}));
  EXPECT_TRUE(focused->isDirty());
}

// The buttons come from RasterInput polling, not from the press alone; the log ends with the
// polled button and modifier bits.
TEST_F(FrameInWindow, APressReachesTheViewWithPolledButtons) {
  addView("v", CViewRect(10, 10, 30, 30));
  window->press(CViewPoint(12, 14), gui::kLeftButton | gui::kShift);
  EXPECT_EQ(log.back(), "v mouseDown (12,14) 9");
  window->press(CViewPoint(20, 20), gui::kRightButton);
  EXPECT_EQ(log.back(), "v mouseDown (20,20) 4");
}

// The swap setting is made before the frame exists. A left press then arrives with the bits a
// right press gives in the fixture test above, and a right press arrives as a left one.
TEST(FramePresses, FollowTheSystemSettingForExchangedButtons) {
  RasterInput::setButtonsSwappedSetting(true);
  HeadlessWindow host(100, 100);
  EventLog log;
  auto* frame = new CFrame(CViewRect(0, 0, 50, 50), host.handle(), nullptr);
  frame->addView(new RecordingView("v", CViewRect(0, 0, 50, 50), &log));
  host.getChild()->press(CViewPoint(5, 5), gui::kLeftButton);
  EXPECT_EQ(log.back(), "v mouseDown (5,5) 4");
  host.getChild()->press(CViewPoint(5, 5), gui::kRightButton);
  EXPECT_EQ(log.back(), "v mouseDown (5,5) 1");
  delete frame;
  // The swap setting is static and this test has no fixture, so it resets it itself.
  RasterInput::reset();
}

// 120 window units make one notch: 120 gives 1.00 and -240 gives -2.00, and each wheel first logs
// an axis line. Over an empty spot no view logs anything, yet all three wheels count as forwarded
// to the host. Called directly, frame->onWheel answers false there and true over the view.
TEST_F(FrameInWindow, WheelNotchesReachTheViewUnderTheCursor) {
  addView("v", CViewRect(10, 10, 30, 30));
  EXPECT_TRUE(window->wheel(CViewPoint(12, 13), 120));
  EXPECT_EQ(log[log.size() - 2], "v axis 1");
  EXPECT_EQ(log.back(), "v wheel (12,13) 1.00 offset (0,0)");
  window->wheel(CViewPoint(12, 13), -240);
  EXPECT_EQ(log.back(), "v wheel (12,13) -2.00 offset (0,0)");
  log.clear();
  EXPECT_TRUE(window->wheel(CViewPoint(150, 80), 120));  // an empty spot: only the default
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(host.getForwardedWheelCount(), 3);
  EXPECT_FALSE(frame->onWheel(nullptr, CViewPoint(150, 80), 1.0f));
  EXPECT_TRUE(frame->onWheel(nullptr, CViewPoint(15, 15), 1.0f));
}

class FrameKeys : public FrameInWindow {
 protected:
  // Sends a Tab key down, with Shift when asked, and returns the frame's answer: 1 when handled,
  // -1 when not.
  int32_t tab(bool shift = false) {
    gui::KeyEvent key{0, gui::kVirtualKeyTab, uint8_t(shift ? gui::kModifierShift : 0)};
    return frame->onKeyDown(key);
  }
};

// Tab visits the views that want focus in the order they were added and skips "plain". Past the
// last one it clears the focus and answers -1, and the next Tab starts again at the first.
// Shift+Tab runs backwards, and from an empty focus it starts at the last.
TEST_F(FrameKeys, TabWalksTheFocusableViewsAndClearsAfterTheLast) {
  RecordingView* first = addView("first", CViewRect(0, 0, 5, 5));
  addView("plain", CViewRect(0, 0, 5, 5));
  RecordingView* second = addView("second", CViewRect(0, 0, 5, 5));
  RecordingView* third = addView("third", CViewRect(0, 0, 5, 5));
  for (RecordingView* v : {first, second, third}) v->setWantsFocus(true);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), first);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), second);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), third);
  EXPECT_EQ(tab(), -1);
  EXPECT_EQ(frame->getFocusView(), nullptr);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), first);
  EXPECT_EQ(tab(true), -1);  // Shift+Tab from the first clears too
  EXPECT_EQ(tab(true), 1);
  EXPECT_EQ(frame->getFocusView(), third);
  EXPECT_EQ(tab(true), 1);
  EXPECT_EQ(frame->getFocusView(), second);
}

TEST_F(FrameKeys, TabWithoutFocusableViewsIsNotHandled) {
  addView("plain", CViewRect(0, 0, 5, 5));
  EXPECT_EQ(tab(), -1);
}

// After the last focusable view inside the box, Tab continues with the next one in the parent.
TEST_F(FrameKeys, TabClimbsOutOfNestedContainers) {
  auto* box = new gui::CViewContainer(CViewRect(0, 0, 50, 50), frame);
  frame->addView(box);
  RecordingView* inner = addView("inner", CViewRect(0, 0, 5, 5), box);
  RecordingView* after = addView("after", CViewRect(0, 0, 5, 5));
  inner->setWantsFocus(true);
  after->setWantsFocus(true);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), inner);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), after);
}

// Keys reach only the focus view. The frame answers -1 when there is none or when the view
// declines; keyAnswer 1 makes the view handle the key. The log shows that "other" never got a key.
TEST_F(FrameKeys, KeysGoToTheFocusViewOnly) {
  RecordingView* focused = addView("focused", CViewRect(0, 0, 5, 5));
  addView("other", CViewRect(0, 0, 5, 5));
  gui::KeyEvent key{65, 0, 0};
  EXPECT_EQ(frame->onKeyDown(key), -1);  // no focus view
  EXPECT_EQ(frame->onKeyUp(key), -1);
  frame->setFocusView(focused);
  log.clear();
  EXPECT_EQ(frame->onKeyDown(key), -1);  // not handled, not Tab
  focused->keyAnswer = 1;
  EXPECT_EQ(frame->onKeyDown(key), 1);
  EXPECT_EQ(frame->onKeyUp(key), 1);
  // The window itself takes no keys: they come from the host through the editor.
  EXPECT_EQ(window->keyDown(key), -1);
  EXPECT_EQ(log, (EventLog{"focused keyDown 65", "focused keyDown 65", "focused keyUp 65"}));
}

// Notes who has the focus when it is told it lost it.
class FocusWitness : public RecordingView {
 public:
  using RecordingView::RecordingView;
  // Records whether the frame already holds a focus view at the moment this one is told it lost
  // focus.
  void loseFocus(gui::CDrawContext*) override {
    record("loseFocus while the focus is " +
           std::string(getParentFrame()->getFocusView() ? "taken" : "empty"));
  }
};

// setFocusView sets the new view before telling the old one, and the new view gets no takeFocus
// entry; both views end up dirty.
TEST_F(FrameInWindow, SetFocusViewTellsTheOldViewAfterTheNewOneIsSet) {
  auto* old = new FocusWitness("old", CViewRect(0, 0, 5, 5), &log);
  frame->addView(old);
  RecordingView* next = addView("next", CViewRect(0, 0, 5, 5));
  old->setWantsFocus(true);
  next->setWantsFocus(true);
  frame->setFocusView(old);
  old->setDirty(false);
  next->setDirty(false);
  log.clear();
  frame->setFocusView(next);
  EXPECT_EQ(log, (EventLog{"old loseFocus while the focus is taken"}));  // no takeFocus
  EXPECT_TRUE(next->isDirty());
  EXPECT_TRUE(old->isDirty());
}

// With the manual clock, getTicks returns the set value 12345. The knob mode is read from the
// editor each time, and views added later report the frame's editor.
TEST_F(FrameInWindow, GesturesAndIdleGoToTheEditor) {
  gui::raster::RasterClock::useManualTime(12345);
  frame->beginEdit(6);
  frame->endEdit(6);
  EXPECT_EQ(editor.log, (EventLog{"beginEdit 6", "endEdit 6"}));
  frame->serviceIdle();
  EXPECT_EQ(editor.serviceIdleCalls, 1);
  EXPECT_EQ(frame->getTicks(), 12345u);
  editor.knobMode = 2;
  EXPECT_EQ(frame->getKnobMode(), 2);
  EXPECT_EQ(frame->getEditor(), &editor);
  RecordingView* view = addView("v", CViewRect(0, 0, 5, 5));
  EXPECT_EQ(view->getEditor(), &editor);
}

// Without an editor, gestures and idle go nowhere, getTicks gives 0 even though the manual clock
// is set to 999, and the knob mode is 0. The test restores system time itself because it has no
// fixture.
TEST(FrameWithoutEditor, AnswersZeroAndCallsNothing) {
  gui::raster::RasterClock::useManualTime(999);
  CFrame frame(CViewRect(0, 0, 10, 10), nullptr, nullptr);
  frame.beginEdit(1);
  frame.endEdit(1);
  frame.serviceIdle();
  EXPECT_EQ(frame.getTicks(), 0u);
  EXPECT_EQ(frame.getKnobMode(), 0);
  EXPECT_EQ(frame.getEditor(), nullptr);
  gui::raster::RasterClock::useSystemTime();
}

// Destroying the host kills the child window: the frame is no longer open and has no parent
// window, a dirty view is not redrawn, presses and paints on the dead window are ignored, and its
// handle no longer resolves.
TEST_F(FrameInWindow, AfterTheHostDestroysItsWindowIdleDoesNothing) {
  RecordingView* view = addView("v", CViewRect(10, 10, 30, 30));
  window->dispatchPaint();
  host.destroy();
  EXPECT_FALSE(window->isAlive());
  EXPECT_FALSE(frame->getOpenFlag());
  EXPECT_EQ(frame->getParentWindow(), nullptr);
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->drawCount, 1);
  window->press(CViewPoint(15, 15));  // a dead window takes no input
  window->dispatchPaint();
  EXPECT_EQ(HeadlessWindow::fromHandle(frame->getNativeWindow()), nullptr);
}

// A view that asks the frame for a context while it is drawn.
class ContextProbe : public RecordingView {
 public:
  using RecordingView::RecordingView;
  // Asks the frame for a context in the middle of drawing and compares it with the one being drawn
  // into; the reference it was handed is dropped right away.
  void draw(gui::CDrawContext* context) override {
    gui::CDrawContext* handed = getParentFrame()->createDrawContext();
    sawBackBuffer = handed == context;
    handed->dropReference();
    RecordingView::draw(context);
  }
  bool sawBackBuffer = false;
};

// During idle's update the frame hands out its back buffer; outside an update it hands out a
// different context.
TEST_F(FrameInWindow, DuringAnUpdateContextsHandedOutAreTheBackBuffer) {
  auto* probe = new ContextProbe("probe", CViewRect(0, 0, 10, 10), &log);
  frame->addView(probe);
  window->dispatchPaint();
  probe->setDirty(true);
  frame->idle();
  EXPECT_TRUE(probe->sawBackBuffer);
  gui::CDrawContext* outside = frame->createDrawContext();
  EXPECT_NE(outside, frame->getBackBuffer());
  outside->dropReference();
}

// The cursor at screen (130, 70) minus the window origin (100, 50) gives (30, 20), both from the
// frame and from a context on its window.
TEST_F(FrameInWindow, TheCurrentLocationIsTheCursorInFrameCoordinates) {
  RasterInput::setCursor(CViewPoint(130, 70));
  CViewPoint where;
  EXPECT_TRUE(frame->getCurrentLocation(where));
  EXPECT_EQ(where, CViewPoint(30, 20));
  gui::CDrawContext context(frame, nullptr, frame->getNativeWindow());
  context.getMouseLocation(where);
  EXPECT_EQ(where, CViewPoint(30, 20));
}

// hasText and getFileCount decide what a drag reports; a file count of -1 stands for no files.
class TestDragData : public gui::platform::DragData {
 public:
  TestDragData(bool text, int files) : text(text), files(files) {}
  bool hasText() override { return text; }
  int32_t getFileCount() override { return files; }
  bool text;
  int files;
};

// A text drag counts as one item. The cursor at (115, 65) lands at (15, 15) in the frame, inside
// the view, and the effect is move. dragLeave tells the view and clears the drag in progress.
TEST_F(FrameInWindow, ATextDragIsOneItemAndIsReleasedWhenItLeaves) {
  TestDragData text(true, -1);
  RasterInput::setCursor(CViewPoint(115, 65));
  addView("v", CViewRect(10, 10, 30, 30));
  EXPECT_EQ(window->dragEnter(&text), gui::platform::kDropEffectMove);
  ASSERT_NE(gui::CDropTarget::getDragInProgress(), nullptr);
  EXPECT_EQ(gui::CDropTarget::getDragInProgress()->getCount(), 1);
  EXPECT_EQ(log.back(), "v dragEnter (15,15)");
  RasterInput::setCursor(CViewPoint(117, 66));
  EXPECT_EQ(window->dragOver(), gui::platform::kDropEffectMove);
  EXPECT_EQ(log.back(), "v dragMove (17,16)");
  window->dragLeave();
  EXPECT_EQ(log.back(), "v dragLeave (17,16)");
  EXPECT_EQ(gui::CDropTarget::getDragInProgress(), nullptr);
}

// Three files give a count of 3. A drop over the empty spot (150, 70) reports no effect and clears
// the drag. Data with no text and no files counts 0, null data gives no effect, and dragOver with
// no drag in progress gives no effect either.
TEST_F(FrameInWindow, AFileDragCountsItsFilesAndADropIsReportedAsNone) {
  TestDragData files(false, 3);
  RasterInput::setCursor(CViewPoint(250, 120));  // over an empty spot
  window->dragEnter(&files);
  EXPECT_EQ(gui::CDropTarget::getDragInProgress()->getCount(), 3);
  EXPECT_EQ(window->drop(&files), gui::platform::kDropEffectNone);
  EXPECT_EQ(gui::CDropTarget::getDragInProgress(), nullptr);
  TestDragData nothing(false, -1);
  window->dragEnter(&nothing);
  EXPECT_EQ(gui::CDropTarget::getDragInProgress()->getCount(), 0);
  window->dragLeave();
  EXPECT_EQ(window->dragEnter(nullptr), gui::platform::kDropEffectNone);
  EXPECT_EQ(window->dragOver(), gui::platform::kDropEffectNone);  // no drag in progress
  window->dragLeave();
}

// Deleting the frame mid-drag releases the drag in progress and leaves its window dead; frame is
// nulled so the fixture's destructor does not delete it twice.
TEST_F(FrameInWindow, AFrameDestroyedInTheMiddleOfADragReleasesIt) {
  TestDragData text(true, -1);
  window->dragEnter(&text);
  delete frame;
  frame = nullptr;
  EXPECT_EQ(gui::CDropTarget::getDragInProgress(), nullptr);
  EXPECT_FALSE(window->isAlive());
}

}  // namespace
