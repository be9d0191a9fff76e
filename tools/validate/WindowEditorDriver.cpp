/*
 * Opens a plug-in's editor inside a top-level window of the validator's own, keeps it idle and
 * closes it, and returns each problem as text, or empty when there is none. open sizes and makes
 * the window and sends effEditOpen, then gives the editor up to kTurnsToAppear idle turns to add
 * its child window. editorOpen records whether effEditClose is still owed, and the destructor
 * sends it after a check that fails. close sends effEditClose, waits for the child window to
 * leave, then closes the window and gathers its errors.
 */
#include "tools/validate/WindowEditorDriver.h"

#include "tools/validate/Platform.h"

namespace {

constexpr int kUsualWidth = 640;
constexpr int kUsualHeight = 480;
// Larger sides than this are no editor's: the host window keeps the usual size then.
constexpr int kMostPixels = 8192;

}  // namespace

WindowEditorDriver::WindowEditorDriver(const EffectInstance& effect) : effect(effect) {}

WindowEditorDriver::~WindowEditorDriver() {
  // effEditClose goes before the host window is destroyed, so the editor never outlives its
  // parent.
  if (editorOpen) effect.dispatch(effEditClose);
  closeWindow();
}

// A rectangle from (0,0) to (800,600) gives 800x600. One 10000 wide, one of zero size, a 0 answer
// or a null pointer each leave 640x480.
void WindowEditorDriver::askSize(int& width, int& height) const {
  width = kUsualWidth;
  height = kUsualHeight;
  ERect* rectangle = nullptr;
  if (!effect.dispatch(effEditGetRect, 0, 0, &rectangle) || !rectangle) return;
  int askedWidth = rectangle->right - rectangle->left;
  int askedHeight = rectangle->bottom - rectangle->top;
  if (askedWidth <= 0 || askedHeight <= 0 || askedWidth > kMostPixels || askedHeight > kMostPixels)
    return;
  width = askedWidth;
  height = askedHeight;
}

std::string WindowEditorDriver::open() {
  int width = 0, height = 0;
  askSize(width, height);
  std::string error;
  window = platform::openHostWindow(width, height, error);
  if (!window) return error;
  // Discards errors from making the window, so only errors that follow effEditOpen are blamed on
  // the editor.
  platform::takeHostWindowErrors();
  // Plug-ins differ in what effEditOpen answers; the window the editor makes is what counts.
  VstIntPtr answered = effect.dispatch(effEditOpen, 0, 0, window);
  bool appeared = platform::hasChildWindow(window);
  std::string errors = platform::takeHostWindowErrors();
  // An editor may send its window to the display only in its first idle turns.
  for (int turn = 0; answered != 0 && !appeared && errors.empty() && turn < kTurnsToAppear;
       ++turn) {
    idle();
    appeared = platform::hasChildWindow(window);
    errors = platform::takeHostWindowErrors();
  }
  // Either sign counts as open, so that effEditClose is still sent to an editor that made a window
  // while answering 0.
  editorOpen = answered != 0 || appeared;
  if (!errors.empty())
    return "the host window met errors after effEditOpen (" + errors +
           "): the editor damaged the host's window";
  if (!editorOpen) return "effEditOpen answered 0 and made no window in the host's window";
  if (!appeared)
    return "effEditOpen answered " + std::to_string(answered) +
           " but made no window in the host's window";
  return "";
}

void WindowEditorDriver::idle() {
  platform::pumpMessages(kIdleMilliseconds, kIdleMilliseconds,
                         [this] { effect.dispatch(effEditIdle); });
}

std::string WindowEditorDriver::close() {
  effect.dispatch(effEditClose);
  editorOpen = false;
  // The requests that the closing sent are handled before the host window is looked at.
  bool left = true;
  // Using <= gives kTurnsToAppear + 1 pumps without effEditIdle, because the editor is already
  // closed.
  for (int turn = 0; left && turn <= kTurnsToAppear; ++turn) {
    platform::pumpMessages(kIdleMilliseconds, kIdleMilliseconds, [] {});
    left = platform::hasChildWindow(window);
  }
  // The window is closed before its errors are taken, so errors raised during its destruction are
  // reported too.
  closeWindow();
  std::string errors = platform::takeHostWindowErrors();
  if (!errors.empty())
    return "the host window met errors while the editor was open or closing (" + errors +
           "): the editor damaged the host's window";
  return left ? "the editor's window is still in the host's window after effEditClose" : "";
}

std::string WindowEditorDriver::manner() const {
  return "in a host window (" + platform::hostWindowSystem() + "), effEditIdle every " +
         std::to_string(kIdleMilliseconds) + " ms";
}

void WindowEditorDriver::closeWindow() {
  if (window) platform::closeHostWindow(window);
  window = nullptr;
}
