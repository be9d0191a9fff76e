/*
 * Implements a view that owns an ordered, doubly linked list of child views. It draws the children
 * in list order and dispatches mouse, wheel, key and drag events in reverse order, so the child
 * added last is treated as topmost. Drawing moves the draw context's offset and window origin to
 * the container's corner, so children paint in container-local coordinates, and puts them back
 * afterwards. Each child holds a reference taken in addView and dropped in releaseChild, which
 * also clears dragTarget and currentView when they point at the leaving child. Wheel, drag and
 * focus-moving calls do nothing without a parent frame.
 */
#include "gui/CViewContainer.h"

#include <cstring>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/PollMouseButtons.h"

namespace gui {

namespace {

// Subtracts the container's top-left corner, so (120,70) in a container at (100,50) becomes
// (20,20).
CViewPoint toLocal(const CViewPoint& where, const CViewRect& size) {
  return where.offsetBy(-size.left, -size.top);
}

// Both sides must be positive, so a rectangle that only shares an edge has no area.
bool hasArea(const CViewRect& rect) { return rect.getWidth() > 0 && rect.getHeight() > 0; }

}  // namespace

CViewContainer::CViewContainer(const CViewRect& size, CFrame* frame, CBitmap* background)
    : CView(size) {
  // Set directly because the base constructor takes no frame; addView copies this frame into each
  // child.
  parentFrame = frame;
  setBackground(background);
}

// With release true, each child loses both the container's reference and one more.
CViewContainer::~CViewContainer() { removeAll(true); }

// Moves both offset and window origin by (dx, dy) and returns their previous values for
// restoreContext; with no context it returns an untouched ContextShift and changes nothing.
CViewContainer::ContextShift CViewContainer::shiftContext(CDrawContext* context, int32_t dx,
                                                          int32_t dy) {
  ContextShift saved;
  if (context == nullptr) return saved;
  saved.offset = context->offset;
  saved.windowOrigin = context->windowOrigin;
  context->offset.offset(dx, dy);
  context->windowOrigin.offset(dx, dy);
  return saved;
}

void CViewContainer::restoreContext(CDrawContext* context, const ContextShift& shift) {
  if (context == nullptr) return;
  context->offset = shift.offset;
  context->windowOrigin = shift.windowOrigin;
}

// The container's own rectangle in local coordinates, e.g. size (100,50,300,150) gives
// (0,0,200,100).
CViewRect CViewContainer::localBounds() const {
  return CViewRect(0, 0, size.getWidth(), size.getHeight());
}

void CViewContainer::draw(CDrawContext* context) {
  // Nothing can be painted without a context, but the container is still marked clean.
  if (context == nullptr) {
    setDirty(false);
    return;
  }
  const ContextShift shift = shiftContext(context, size.left, size.top);
  const CViewRect bounds = localBounds();
  const CViewRect old = context->getClipRect();
  context->setClipRect(bounds.intersect(old));
  // A bitmap wins over the color; a transparent container without a bitmap paints nothing and
  // leaves the parent's pixels visible.
  if (background != nullptr) {
    if (transparent) {
      background->drawTransparent(context, bounds, backgroundOffset);
    } else {
      background->draw(context, bounds, backgroundOffset);
    }
  } else if (!transparent) {
    context->setFillColor(backgroundColor);
    context->fillRect(bounds);
  }
  // Every child is drawn, dirty or not, in list order, so later children paint over earlier ones.
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    context->setClipRect(node->view->getViewSize().intersect(old));
    node->view->draw(context);
  }
  // The caller's clip and origin are put back so siblings drawn after this container are
  // unaffected.
  context->setClipRect(old);
  restoreContext(context, shift);
  setDirty(false);
}

void CViewContainer::drawArea(CDrawContext* context, const CViewRect& updateRect) {
  if (context == nullptr) {
    setDirty(false);
    return;
  }
  const ContextShift shift = shiftContext(context, size.left, size.top);
  // Example: size (100,50,300,150) and updateRect (0,0,150,80) intersect to (100,50,150,80), which
  // becomes (0,0,50,30) in local coordinates.
  const CViewRect area = updateRect.intersect(size).offsetBy(-size.left, -size.top);
  const CViewRect old = context->getClipRect();
  const CViewRect clip = area.intersect(old);
  context->setClipRect(clip);
  // Background first, so the children paint over it.
  drawBackgroundArea(context, area);
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    CView* child = node->view;
    // Children outside the update area are skipped, as are those whose clip is empty in either
    // direction.
    if (!child->touchesRect(area)) continue;
    const CViewRect childClip = child->getViewSize().intersect(clip);
    if (childClip.getWidth() == 0 || childClip.getHeight() == 0) continue;
    context->setClipRect(childClip);
    // Read before drawing, because drawing cleans the child.
    const bool wasDirty = child->isDirty();
    child->drawArea(context, area);
    // A dirty child that could be drawn only in part stays dirty, to be drawn whole later.
    if (wasDirty && childClip != child->getViewSize()) child->setDirty(true);
  }
  context->setClipRect(old);
  restoreContext(context, shift);
  setDirty(false);
}

void CViewContainer::drawBackgroundArea(CDrawContext* context, const CViewRect& rect) {
  if (context == nullptr) return;
  if (background != nullptr) {
    const CViewRect old = context->getClipRect();
    context->setClipRect(rect.intersect(old));
    // The whole bitmap is drawn from the local origin, shifted by backgroundOffset; the clip set
    // above limits the paint to rect.
    const CViewRect whole(0, 0, background->getWidth(), background->getHeight());
    if (transparent) {
      background->drawTransparent(context, whole, backgroundOffset);
    } else {
      background->draw(context, whole, backgroundOffset);
    }
    context->setClipRect(old);
  } else if (!transparent) {
    context->setFillColor(backgroundColor);
    context->fillRect(rect);
  }
}

void CViewContainer::redrawRect(CDrawContext* context, const CViewRect& rect) {
  // rect is local; adding the corner puts it in parent coordinates, e.g. (0,0,10,10) with
  // size.left 100 and size.top 50 becomes (100,50,110,60).
  const CViewRect area = rect.offsetBy(size.left, size.top);
  // A transparent container cannot repaint alone, so the area is redrawn by the parent container
  // or, at top level, by the frame; the comparison with this skips the frame when the container is
  // that frame.
  if (transparent) {
    if (parentView != nullptr) {
      parentView->redrawRect(context, area);
    } else if (parentFrame != nullptr && parentFrame != static_cast<CView*>(this)) {
      parentFrame->drawArea(context, area);
    }
    return;
  }
  // The context is moved to the parent's position in the frame, so drawArea's own shift by size
  // lands on the right pixels.
  if (parentView != nullptr) {
    CViewPoint origin(0, 0);
    parentView->localToFrame(origin);
    const ContextShift shift = shiftContext(context, origin.x, origin.y);
    drawArea(context, area);
    restoreContext(context, shift);
    return;
  }
  drawArea(context, area);
}

bool CViewContainer::isDirty() const {
  // Own flag first; otherwise a dirty child counts only when its size overlaps the local bounds
  // with positive area, e.g. a child at (200,0,250,20) in a container 100 wide is ignored.
  if (dirty) return true;
  const CViewRect bounds = localBounds();
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    if (node->view->isDirty() && hasArea(node->view->getViewSize().intersect(bounds))) {
      return true;
    }
  }
  return false;
}

void CViewContainer::update(CDrawContext* context) {
  const CViewRect bounds = localBounds();
  // Mode 0 redraws the whole container when anything in it is dirty; mode 1 redraws only what
  // changed; any other mode draws nothing here.
  if (updateMode == 0) {
    if (isDirty()) {
      redrawRect(context, bounds);
      setDirty(false);
    }
    return;
  }
  if (updateMode != 1) return;
  // The container's own dirty flag still means a full redraw in mode 1.
  if (dirty) {
    redrawRect(context, bounds);
    setDirty(false);
    return;
  }
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    CView* child = node->view;
    if (!child->isDirty() || !child->touchesRect(bounds)) continue;
    // Nested containers update by the same rules; other children redraw only their part inside the
    // bounds.
    if (child->notify(this, kMsgCheckIfViewContainer)) {
      child->update(context);
    } else {
      child->redrawRect(context, child->getViewSize().intersect(bounds));
    }
  }
  setDirty(false);
}

void CViewContainer::onMouseDown(CDrawContext* context, const CViewPoint& where,
                                 MouseButtonState buttons) {
  const CViewPoint local = toLocal(where, size);
  // kPollButtons asks for the real button state, read only when a context exists.
  if (buttons == kPollButtons && context != nullptr) buttons = pollMouseButtons();
  // Last child first, since it is drawn on top; only the first enabled child whose hit test passes
  // gets the press, with a local point, and it becomes currentView.
  for (ChildNode* node = lastChild; node != nullptr; node = node->previous) {
    CView* child = node->view;
    if (child->getMouseEnabled() && child->hitTest(local, buttons)) {
      currentView = child;
      child->onMouseDown(context, local, buttons);
      return;
    }
  }
}

int32_t CViewContainer::onKeyDown(KeyEvent& key) {
  // Topmost first; the first answer other than -1 ends the search, and -1 means no child took the
  // key.
  for (ChildNode* node = lastChild; node != nullptr; node = node->previous) {
    const int32_t result = node->view->onKeyDown(key);
    if (result != -1) return result;
  }
  return -1;
}

int32_t CViewContainer::onKeyUp(KeyEvent& key) {
  for (ChildNode* node = lastChild; node != nullptr; node = node->previous) {
    const int32_t result = node->view->onKeyUp(key);
    if (result != -1) return result;
  }
  return -1;
}

bool CViewContainer::onWheel(CDrawContext* context, const CViewPoint& where, float distance) {
  // Forwarded with axis 1.
  return onWheel(context, where, 1, distance);
}

bool CViewContainer::onWheel(CDrawContext* context, const CViewPoint& where, int32_t axis,
                             float distance) {
  // findViewAt takes where in parent coordinates and converts it itself; null without a frame or a
  // child under the point.
  CView* target = findViewAt(where, false);
  if (target == nullptr) return false;
  // The context is shifted only around the child's call, matching the local point it receives.
  const ContextShift shift = shiftContext(context, size.left, size.top);
  const bool handled = target->onWheel(context, toLocal(where, size), axis, distance);
  restoreContext(context, shift);
  return handled;
}

bool CViewContainer::onDrop(CDrawContext* context, CDragContainer* drag, const CViewPoint& where) {
  if (parentFrame == nullptr) return false;
  const ContextShift shift = shiftContext(context, size.left, size.top);
  const CViewPoint local = toLocal(where, size);
  CView* view = findViewAt(where, false);
  // If the pointer reached another child without a move event, the old target hears onDragLeave
  // before the drop goes to the new one.
  if (view != dragTarget) {
    if (dragTarget != nullptr) dragTarget->onDragLeave(context, drag, local);
    dragTarget = view;
  }
  bool result = false;
  if (view != nullptr) {
    // The dropped-on child also gets onDragLeave and dragTarget is cleared, so the drag ends fully
    // here.
    result = view->onDrop(context, drag, local);
    view->onDragLeave(context, drag, local);
  }
  dragTarget = nullptr;
  restoreContext(context, shift);
  return result;
}

void CViewContainer::onDragEnter(CDrawContext* context, CDragContainer* drag,
                                 const CViewPoint& where) {
  if (parentFrame == nullptr) return;
  const ContextShift shift = shiftContext(context, size.left, size.top);
  const CViewPoint local = toLocal(where, size);
  CView* view = findViewAt(where, false);
  // A target left from an earlier drag is told it was left before the new one enters.
  if (dragTarget != nullptr) dragTarget->onDragLeave(context, drag, local);
  dragTarget = view;
  if (view != nullptr) view->onDragEnter(context, drag, local);
  restoreContext(context, shift);
}

void CViewContainer::onDragLeave(CDrawContext* context, CDragContainer* drag,
                                 const CViewPoint& where) {
  if (parentFrame == nullptr) return;
  const ContextShift shift = shiftContext(context, size.left, size.top);
  if (dragTarget != nullptr) dragTarget->onDragLeave(context, drag, toLocal(where, size));
  dragTarget = nullptr;
  restoreContext(context, shift);
}

void CViewContainer::onDragMove(CDrawContext* context, CDragContainer* drag,
                                const CViewPoint& where) {
  if (parentFrame == nullptr) return;
  const ContextShift shift = shiftContext(context, size.left, size.top);
  const CViewPoint local = toLocal(where, size);
  CView* view = findViewAt(where, false);
  // Same child: a plain move; a different one: leave the old, enter the new, so each child sees
  // enter, moves, leave in order.
  if (view == dragTarget) {
    if (view != nullptr) view->onDragMove(context, drag, local);
  } else {
    if (dragTarget != nullptr) dragTarget->onDragLeave(context, drag, local);
    if (view != nullptr) view->onDragEnter(context, drag, local);
    dragTarget = view;
  }
  restoreContext(context, shift);
}

void CViewContainer::loseFocus(CDrawContext* context) {
  // Focus calls go to every child in list order.
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    node->view->loseFocus(context);
  }
}

void CViewContainer::takeFocus(CDrawContext* context) {
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    node->view->takeFocus(context);
  }
}

bool CViewContainer::hitTest(const CViewPoint& where, MouseButtonState buttons) const {
  return CView::hitTest(where, buttons);
}

void CViewContainer::setViewSize(const CViewRect& rect) { CView::setViewSize(rect); }

bool CViewContainer::removed(CView*) { return true; }

bool CViewContainer::attached(CView*) { return true; }

CViewPoint& CViewContainer::frameToLocal(CViewPoint& point) const {
  // Subtracts this container's corner, then keeps walking up while the parent is a container; a
  // parent of another type ends the walk.
  point.offset(-size.left, -size.top);
  if (parentView != nullptr && parentView->isTypeOf("CViewContainer")) {
    return parentView->frameToLocal(point);
  }
  return point;
}

CViewPoint& CViewContainer::localToFrame(CViewPoint& point) const {
  // The reverse of frameToLocal: adds the corner and walks up the same chain of containers.
  point.offset(size.left, size.top);
  if (parentView != nullptr && parentView->isTypeOf("CViewContainer")) {
    return parentView->localToFrame(point);
  }
  return point;
}

bool CViewContainer::notify(CView*, const char* message) {
  return message == kMsgCheckIfViewContainer;
}

bool CViewContainer::isTypeOf(const char* name) const {
  return name != nullptr && (std::strcmp(name, "CViewContainer") == 0 || CView::isTypeOf(name));
}

// Null is ignored; the child is appended, so it draws last and is hit first; the reference taken
// here is dropped in releaseChild.
void CViewContainer::addView(CView* view) {
  if (view == nullptr) return;
  auto* node = new ChildNode;
  node->view = view;
  view->addReference();
  view->setParentFrame(parentFrame);
  view->setParentView(this);
  node->previous = lastChild;
  if (lastChild != nullptr) {
    lastChild->next = node;
  } else {
    firstChild = node;
  }
  lastChild = node;
  view->attached(this);
  view->setDirty(true);
}

void CViewContainer::addView(CView* view, const CViewRect& mouseableArea, bool enabled) {
  if (view == nullptr) return;
  // Mouse state and hit area are set before the child is linked and marked dirty.
  view->setMouseEnabled(enabled);
  view->setHitArea(mouseableArea);
  addView(view);
}

void CViewContainer::releaseChild(CView* view, bool withRelease) {
  // Cleared first, so no later drag or mouse query reaches a view that may be gone.
  if (dragTarget == view) dragTarget = nullptr;
  if (currentView == view) currentView = nullptr;
  view->removed(this);
  // withRelease drops one reference beyond the one addView took.
  if (withRelease) view->dropReference();
  view->dropReference();
}

void CViewContainer::removeView(CView* view, const bool& withRelease) {
  // Focus is taken from the view before anything else, even when it turns out not to be a child.
  if (parentFrame != nullptr && view != nullptr && parentFrame->getFocusView() == view) {
    parentFrame->setFocusView(nullptr);
  }
  ChildNode* node = firstChild;
  while (node != nullptr && node->view != view) node = node->next;
  if (node == nullptr) return;
  // Unlinked first, so that whatever the view does while it goes sees a consistent list.
  (node->previous != nullptr ? node->previous->next : firstChild) = node->next;
  (node->next != nullptr ? node->next->previous : lastChild) = node->previous;
  // Copied before the node is freed and the view released, so the flag no longer depends on the
  // referenced bool.
  const bool release = withRelease;
  delete node;
  releaseChild(view, release);
}

void CViewContainer::removeAll(const bool& withRelease) {
  const bool release = withRelease;
  ChildNode* node = firstChild;
  // The list is emptied before any child is released, so code running during release sees an empty
  // container.
  firstChild = nullptr;
  lastChild = nullptr;
  while (node != nullptr) {
    ChildNode* next = node->next;
    CView* view = node->view;
    delete node;
    releaseChild(view, release);
    node = next;
  }
}

bool CViewContainer::isChild(CView* view) const {
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) {
    if (node->view == view) return true;
  }
  return false;
}

int32_t CViewContainer::getViewCount() const {
  int32_t count = 0;
  for (ChildNode* node = firstChild; node != nullptr; node = node->next) ++count;
  return count;
}

CView* CViewContainer::getView(int32_t index) const {
  // index counts down while walking: 2 returns the third child; negative or past the end gives
  // null.
  if (index < 0) return nullptr;
  for (ChildNode* node = firstChild; node != nullptr; node = node->next, --index) {
    if (index == 0) return node->view;
  }
  return nullptr;
}

void CViewContainer::setBackgroundColor(const CRgbColor& color) {
  backgroundColor = color;
  setDirty(true);
}

CRgbColor CViewContainer::getBackgroundColor() const { return backgroundColor; }

void CViewContainer::setBackgroundOffset(const CViewPoint& offset) { backgroundOffset = offset; }

const CViewPoint& CViewContainer::getBackgroundOffset() const { return backgroundOffset; }

void CViewContainer::setUpdateMode(int32_t mode) { updateMode = mode; }

int32_t CViewContainer::getUpdateMode() const { return updateMode; }

void CViewContainer::setDrawInOffscreen(bool state) { drawInOffscreen = state; }

CView* CViewContainer::getCurrentView() const { return currentView; }

// Returns the topmost child whose hit area (container-local) holds the point; with deep, a nested
// container is searched with the point already local, and its answer is returned even when null.
CView* CViewContainer::findViewAt(const CViewPoint& where, bool deep) const {
  if (parentFrame == nullptr) return nullptr;
  const CViewPoint local = toLocal(where, size);
  for (ChildNode* node = lastChild; node != nullptr; node = node->previous) {
    CView* child = node->view;
    CViewRect area;
    if (!child->getHitArea(area).pointInside(local)) continue;
    if (deep && child->isTypeOf("CViewContainer")) {
      return static_cast<CViewContainer*>(child)->findViewAt(local, true);
    }
    return child;
  }
  return nullptr;
}

// Before oldFocus is seen children are skipped; after it the first child that wants focus, or a
// nested container that can place focus, gets it. Example: A, B, C with B focused and C wanting
// focus gives C going forward. A null oldFocus starts at the first child; false when no later
// child accepts or oldFocus is not a direct child.
bool CViewContainer::moveFocusToNext(CView* oldFocus, bool reverse) {
  if (parentFrame == nullptr) return false;
  bool passed = false;
  for (ChildNode* node = reverse ? lastChild : firstChild; node != nullptr;
       node = reverse ? node->previous : node->next) {
    CView* child = node->view;
    if (oldFocus == nullptr || passed) {
      if (child->wantsFocus()) {
        parentFrame->setFocusView(child);
        return true;
      }
      if (child->isTypeOf("CViewContainer") &&
          static_cast<CViewContainer*>(child)->moveFocusToNext(nullptr, reverse)) {
        return true;
      }
    } else {
      passed = child == oldFocus;
    }
  }
  return false;
}

}  // namespace gui
