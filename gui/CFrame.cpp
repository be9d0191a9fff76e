/*
 * Runs the root of the view tree: it owns a native child window, a back buffer of the frame's size
 * made on first use, and the keyboard focus, and it turns window messages into calls on its
 * children. Drawing always goes through the back buffer: paint and update first draw into it, then
 * copy the affected rectangle to the window. During an update currentContext points at the back
 * buffer, so createDrawContext and draw hand it out instead of making a window context. The window
 * procedure finds its frame through the window's user data, which is cleared before the window
 * closes.
 */
#include "gui/CFrame.h"

#include <cstring>

#include "gui/CDrawContext.h"
#include "gui/CDropTarget.h"
#include "gui/CFrameEditor.h"
#include "gui/COffscreenContext.h"
#include "gui/PollMouseButtons.h"
#include "gui/ReferenceGuard.h"
#include "gui/platform/Platform.h"
#include "gui/platform/VirtualKeys.h"

namespace gui {

// parentFrame points at this object, which makes it the frame its children find; the frame system
// is taken before the window opens and given back in the destructor.
CFrame::CFrame(const CViewRect& size, void* parentWindow, CFrameEditor* editor)
    : CViewContainer(size, nullptr, nullptr), editor(editor), parentWindow(parentWindow) {
  parentFrame = this;
  frameSystem = platform::acquireFrameSystem();
  createNativeWindow(parentWindow);
}

// Drop registration is revoked first because setDropActive needs the native window, which is
// closed only afterwards.
CFrame::~CFrame() {
  setDropActive(false);
  currentContext = nullptr;  // only ever borrowed during an update
  if (backBuffer != nullptr) backBuffer->dropReference();
  backBuffer = nullptr;
  platform::releaseFrameSystem(frameSystem);
  frameSystem = nullptr;
  destroyNativeWindow();
  // The children go while this is still a frame, so that they may still talk to it.
  removeAll(true);
}

// The frame is stored as the window's user data so that frameWindowProc can find it; drop
// registration needs the window, so it comes last.
bool CFrame::createNativeWindow(void* parent) {
  nativeWindow = platform::openFrameWindow(parent, size.getWidth(), size.getHeight(),
                                           &CFrame::frameWindowProc);
  if (nativeWindow == nullptr) return false;
  platform::setWindowUserData(nativeWindow, this);
  setDropActive(true);
  return true;
}

void CFrame::destroyNativeWindow() {
  if (nativeWindow == nullptr) return;
  // Messages produced by the destruction find no frame.
  platform::setWindowUserData(nativeWindow, nullptr);
  platform::closeFrameWindow(nativeWindow);
  nativeWindow = nullptr;
}

// Both paths leave one reference for the caller: the borrowed current context gets an extra
// reference, and the new window context is handed over as made.
CDrawContext* CFrame::createDrawContext() {
  if (currentContext != nullptr) {
    currentContext->addReference();
    return currentContext;
  }
  return new CDrawContext(this, nullptr, nativeWindow);
}

// Made at the current frame size; setViewSize drops it so the next call makes one at the new size.
COffscreenContext* CFrame::getBackBuffer() {
  if (backBuffer == nullptr) {
    backBuffer =
        new COffscreenContext(this, size.getWidth(), size.getHeight(), CRgbColor(0, 0, 0, 255));
  }
  return backBuffer;
}

platform::PlatformTextEntry* CFrame::openTextEntry(const platform::TextEntryRequest& request,
                                                   platform::TextEntryListener* listener) {
  if (nativeWindow == nullptr) return nullptr;
  return platform::createTextEntry(nativeWindow, request, listener);
}

// Clearing awaitingFirstPaint lets idle start redrawing; a null context falls back to
// currentContext, which is set only during an update.
void CFrame::draw(CDrawContext* context) {
  awaitingFirstPaint = false;
  CViewContainer::draw(context != nullptr ? context : currentContext);
}

// The clip is narrowed to the update rectangle for this draw and restored after; an empty update
// rectangle draws nothing but still clears awaitingFirstPaint.
void CFrame::drawArea(CDrawContext* context, const CViewRect& updateRect) {
  awaitingFirstPaint = false;
  CDrawContext* made = nullptr;
  if (context == nullptr) context = made = createDrawContext();
  const CViewRect old = context->getClipRect();
  context->setClipRect(updateRect.intersect(old));
  if (updateRect.getWidth() > 0 && updateRect.getHeight() > 0) {
    CViewContainer::drawArea(context, updateRect);
  }
  context->setClipRect(old);
  if (made != nullptr) made->dropReference();
}

// beginPaint fills rect with the area to paint. The tree is drawn into the back buffer within
// rect, and then only that rect is copied, at the same position, to the device the paint lends.
void CFrame::paint(void* window) {
  CViewRect rect;
  // The paint ends however the drawing ends: a view that throws must not leave the system's paint
  // (and the device it lent) open.
  struct PaintInProgress {
    void* window;
    platform::PlatformDevice* device;
    ~PaintInProgress() { platform::endPaint(window, device); }
  } painting{window, platform::beginPaint(window, rect)};
  COffscreenContext* back = getBackBuffer();
  drawArea(back, rect);
  // screen is declared after painting, so it is destroyed before painting ends the paint and gives
  // the device back.
  CDrawContext screen(this, painting.device, nativeWindow);
  back->copyTo(&screen, rect, CViewPoint(rect.left, rect.top));
}

// Waits for the first paint, so that idle copies nothing out of the back buffer before the whole
// frame has been drawn into it.
void CFrame::idle() {
  if (!getOpenFlag() || awaitingFirstPaint || !isDirty()) return;
  CDrawContext* context = createDrawContext();
  update(context);
  context->dropReference();
}

// currentContext is saved and restored around the update, so calls made while drawing get the back
// buffer. A dirty frame is redrawn and copied whole; otherwise only dirty children are handled.
void CFrame::update(CDrawContext* context) {
  if (!getOpenFlag()) return;
  CDrawContext* saved = currentContext;
  COffscreenContext* back = getBackBuffer();
  currentContext = back;
  if (dirty) {
    draw(back);
    setDirty(false);
    back->copyTo(context, size, CViewPoint(0, 0));
  } else {
    updateDirtyChildren(back, context);
  }
  currentContext = saved;
}

// Each dirty child redraws its own rectangle (the background and every child touching it) into
// the back buffer; only those rectangles go to the window, which holds the rest already.
void CFrame::updateDirtyChildren(COffscreenContext* back, CDrawContext* window) {
  const CViewRect old = back->getClipRect();
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    const CViewRect area = node->view->getViewSize().intersect(old);
    // Read before update runs, so the decision to copy follows the state the view had when its
    // update began.
    const bool redraws = node->view->isDirty();
    back->setClipRect(area);
    node->view->update(back);
    if (redraws) back->copyTo(window, area, CViewPoint(area.left, area.top));
  }
  back->setClipRect(old);
}

// A null context falls back to currentContext; the buttons are polled only for kPollButtons when a
// context exists.
void CFrame::onMouseDown(CDrawContext* context, const CViewPoint& where, MouseButtonState buttons) {
  if (context == nullptr) context = currentContext;
  // Every press takes the keyboard focus away first, wherever it lands.
  if (focusView != nullptr) setFocusView(nullptr);
  if (buttons == kPollButtons && context != nullptr) buttons = pollMouseButtons();
  CViewContainer::onMouseDown(context, where, buttons);
}

bool CFrame::onWheel(CDrawContext* context, const CViewPoint& where, float distance) {
  return onWheel(context, where, 1, distance);
}

// The view under the point gets the wheel; without a context, a temporary one is made for that
// call and released after. With no view there the answer is false.
bool CFrame::onWheel(CDrawContext* context, const CViewPoint& where, int32_t axis, float distance) {
  CView* target = findViewAt(where, false);
  if (target == nullptr) return false;
  if (context != nullptr) return target->onWheel(context, where, axis, distance);
  CDrawContext* made = createDrawContext();
  const bool handled = target->onWheel(made, where, axis, distance);
  made->dropReference();
  return handled;
}

// The focus view sees the key first, and -1 means it left the key unhandled. An unhandled Tab
// moves the focus, backwards with Shift, answering 1 on success and -1 otherwise.
int32_t CFrame::onKeyDown(KeyEvent& key) {
  if (focusView != nullptr) {
    const int32_t result = focusView->onKeyDown(key);
    if (result != -1) return result;
  }
  if (key.virt == kVirtualKeyTab) {
    return moveFocusToNext(focusView, (key.modifier & kModifierShift) != 0) ? 1 : -1;
  }
  return -1;
}

int32_t CFrame::onKeyUp(KeyEvent& key) {
  return focusView != nullptr ? focusView->onKeyUp(key) : -1;
}

// The back buffer is only dropped outside an update, because during one it is currentContext and
// still being drawn into.
void CFrame::setViewSize(const CViewRect& rect) {
  CViewContainer::setViewSize(rect);
  // The back buffer is remade at the new size on next use.
  if (backBuffer != nullptr && currentContext == nullptr) {
    backBuffer->dropReference();
    backBuffer = nullptr;
  }
}

CFrameEditor* CFrame::getEditor() const { return editor; }

bool CFrame::isTypeOf(const char* name) const {
  return name != nullptr && (std::strcmp(name, "CFrame") == 0 || CViewContainer::isTypeOf(name));
}

// With no view given, the search starts at the focus view, or at the start of the tree when there
// is none. A direct child moves within this container, and the focus is cleared when that fails. A
// deeper view asks each containing container up the chain before this container gets the last try.
bool CFrame::moveFocusToNext(CView* oldFocus, bool reverse) {
  if (oldFocus == nullptr) {
    oldFocus = focusView;
    if (oldFocus == nullptr) return CViewContainer::moveFocusToNext(nullptr, reverse);
  }
  if (isChild(oldFocus)) {
    if (CViewContainer::moveFocusToNext(oldFocus, reverse)) return true;
    setFocusView(nullptr);
    return false;
  }
  CView* current = oldFocus;
  CView* parent = oldFocus->getParentView();
  while (parent != nullptr && parent->isTypeOf("CViewContainer")) {
    if (static_cast<CViewContainer*>(parent)->moveFocusToNext(current, reverse)) return true;
    current = parent;
    parent = parent->getParentView();
  }
  return CViewContainer::moveFocusToNext(oldFocus, reverse);
}

void CFrame::serviceIdle() {
  if (editor != nullptr) editor->serviceIdle();
}

// Ticks are 0 without an editor.
uint32_t CFrame::getTicks() const { return editor != nullptr ? platform::getTickCount() : 0; }

int32_t CFrame::getKnobMode() const { return editor != nullptr ? editor->getKnobMode() : 0; }

void CFrame::beginEdit(int32_t tag) {
  if (editor != nullptr) editor->controlBeginsEdit(tag);
}

void CFrame::endEdit(int32_t tag) {
  if (editor != nullptr) editor->controlEndsEdit(tag);
}

// The cursor's screen position minus the native window's origin.
bool CFrame::getCurrentLocation(CViewPoint& where) {
  if (nativeWindow == nullptr) return false;
  const CViewPoint origin = platform::getWindowOrigin(nativeWindow);
  where = platform::getCursorPosition().offsetBy(-origin.x, -origin.y);
  return true;
}

// focusView is already set when the old view gets loseFocus, so its successor is in place by then.
void CFrame::setFocusView(CView* view) {
  CView* old = focusView;
  focusView = view;
  if (view != nullptr && view->wantsFocus()) view->setDirty(true);
  if (old != nullptr) {
    old->loseFocus(nullptr);
    if (old->wantsFocus()) old->setDirty(true);
  }
}

CView* CFrame::getFocusView() const { return focusView; }

// Switching off when already off succeeds even without a window. Any existing target is revoked
// and deleted before a new one is registered, so at most one is registered at a time.
bool CFrame::setDropActive(bool active) {
  if (!dropActive && !active) return true;
  if (nativeWindow == nullptr) return false;
  if (dropTarget != nullptr) {
    platform::revokeDropTarget(nativeWindow);
    delete dropTarget;
    dropTarget = nullptr;
  }
  if (active) {
    dropTarget = new CDropTarget(this);
    platform::registerDropTarget(nativeWindow, dropTarget);
  }
  dropActive = active;
  return true;
}

bool CFrame::isDropActive() const { return dropActive; }

void CFrame::setOpenFlag(bool state) { isOpenFlag = state; }

bool CFrame::getOpenFlag() const { return isOpenFlag; }

// A context on the message's window lives on the stack for this one press.
void CFrame::routeMouseDownMessage(void* window, const platform::WindowMessage& message) {
  CDrawContext context(this, nullptr, window);
  onMouseDown(&context, message.where, message.buttons);
}

// The message's position is shifted by the context's windowOrigin into frame coordinates; the
// delta is divided by 120, so 240 becomes 2.0.
void CFrame::routeWheelMessage(void* window, const platform::WindowMessage& message) {
  CDrawContext context(this, nullptr, window);
  const CViewPoint where = message.where.offsetBy(-context.windowOrigin.x, -context.windowOrigin.y);
  onWheel(&context, where, float(message.wheelDelta) / 120.0f);
}

// Messages that arrive before the user data is set, or after destroyNativeWindow clears it, find
// no frame and get default processing only.
bool CFrame::frameWindowProc(void* window, platform::WindowMessage& message) {
  auto* frame = static_cast<CFrame*>(platform::getWindowUserData(window));
  if (frame == nullptr) return false;
  // A press may start a control's drag loop, which gives the host idle time, and the host may
  // close the editor there: the frame and its views stay until this message is done.
  ReferenceGuard keep(frame);
  switch (message.kind) {
    // Marks the frame closed so that idle and update stop, and forgets the parent window; default
    // processing still runs.
    case platform::WindowMessageKind::destroy:
      frame->setOpenFlag(false);
      frame->parentWindow = nullptr;
      return false;
    case platform::WindowMessageKind::paint: {
      CViewRect rect;
      // The frame paints only when there is an update rectangle; otherwise the platform handles
      // the message.
      if (!platform::getUpdateRect(window, rect)) return false;
      frame->paint(window);
      message.result = 0;
      return true;
    }
    case platform::WindowMessageKind::mouseDown:
      frame->routeMouseDownMessage(window, message);
      message.result = 0;
      return true;
    case platform::WindowMessageKind::mouseWheel:
      frame->routeWheelMessage(window, message);
      return false;  // the default processing hands the wheel on as well
  }
  return false;
}

}  // namespace gui
