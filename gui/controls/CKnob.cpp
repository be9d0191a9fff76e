/*
 * Converts between a knob's value and an angle through a straight line whose slope and intercept
 * updateAngles derives from startAngle, rangeAngle and the value bounds, and draws the handle at
 * that angle. Any change of the angles must go through updateAngles so that halfAngle, slope and
 * intercept match them before valueToPoint or valueFromPoint reads them. A left press either
 * follows the pointer's angle or adds a straight drag offset, polling the mouse between beginEdit
 * and endEdit until the button is released. Keys and the wheel go through stepValue, which clamps
 * the value and reports a change.
 */
#include "gui/controls/CKnob.h"

#include <cmath>
#include <cstring>

#include "gui/CBitmap.h"
#include "gui/CDrawContext.h"
#include "gui/CFrame.h"
#include "gui/PollMouseButtons.h"
#include "gui/controls/CControlListener.h"
#include "gui/controls/SaturatingCast.h"
#include "gui/platform/VirtualKeys.h"

namespace gui {

namespace {

// 2 pi as the float that the angle arithmetic uses (6.2831855, just above 2 pi), and the double
// bound of the two normalisation tests; the dead-zone edges depend on both exactly.
constexpr float kTwoPiFloat = 6.2831855f;
constexpr double kTwoPiDouble = 6.283185307179586;
// Pixels of drag, counting right and up, that cover the whole range; with bounds 0 and 1 each
// pixel adds 0.005.
constexpr float kLinearDragPixels = 200.0f;
// In this frame knob mode a plain press drags linearly and Alt switches to circular; in any other
// mode it is the reverse.
constexpr int32_t kLinearKnobMode = 2;
constexpr MouseButtonState kModifierButtons = kShift | kControl | kAlt | kCommand;

// Wraps an angle difference into 0..2pi once, the way both branches of valueFromPoint test it.
double wrapOnce(double angle) {
  // Wraps a single time only: 7.0 becomes 0.7168145, but an input more than a turn outside 0..2pi
  // stays outside.
  if (angle < 0.0) return angle + kTwoPiFloat;
  if (angle > kTwoPiDouble) return angle - kTwoPiFloat;
  return angle;
}

}  // namespace

CKnob::CKnob(const CViewRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handle, const CViewPoint& bitmapOffset)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      handleBitmap(handle),
      radius(static_cast<float>(size.getWidth()) / 2.0f) {
  if (handleBitmap != nullptr) {
    handleBitmap->addReference();
    // Half the handle width plus 2.5, truncated: a 20-pixel handle gives 12, keeping its centre 12
    // pixels inside the rim.
    inset = static_cast<int32_t>(handleBitmap->getWidth() * 0.5 + 2.5);
  }
  rangeAngle = 1.0f;
  updateAngles();
  rangeAngle = -4.712389f;
  updateAngles();
  // Lets the knob take keyboard focus, so the arrow keys reach onKeyDown.
  focusable = true;
}

CKnob::~CKnob() {
  // Balances the reference taken in the constructor or in setHandleBitmap.
  if (handleBitmap != nullptr) handleBitmap->dropReference();
}

void CKnob::updateAngles() {
  // Half the dead zone outside the sweep: a sweep of magnitude 4.712389 leaves 1.5707965, so
  // halfAngle is 0.78539825.
  halfAngle = (kTwoPiFloat - std::fabs(rangeAngle)) * 0.5f;
  // Value per radian, negative for a clockwise sweep; with bounds 0 and 1 and rangeAngle -4.712389
  // it is about -0.2122066. A rangeAngle of 0 makes it non-finite, which valueToPoint catches.
  slope = (maxValue - minValue) / rangeAngle;
  // The value at angle 0, so value = intercept + slope * angle and startAngle maps to minValue.
  intercept = minValue - slope * startAngle;
  setDirty(true);
}

void CKnob::draw(CDrawContext* context) {
  if (context != nullptr) {
    if (background != nullptr) {
      if (transparent) {
        background->drawTransparent(context, size, bitmapOffset);
      } else {
        background->draw(context, size, bitmapOffset);
      }
    }
    drawHandle(context);
  }
  // The flag is cleared even when there was no context to draw into.
  setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
  if (context == nullptr) return;
  CViewPoint point;
  valueToPoint(point);
  if (handleBitmap != nullptr) {
    const int32_t width = handleBitmap->getWidth();
    const int32_t height = handleBitmap->getHeight();
    // Centres the bitmap on the handle point; the saturated sums keep extreme coordinates from
    // overflowing.
    const int32_t left = addSaturated(addSaturated(size.left, -width / 2), point.x);
    const int32_t top = addSaturated(addSaturated(size.top, -height / 2), point.y);
    const CViewRect where(left, top, addSaturated(left, width), addSaturated(top, height));
    handleBitmap->drawTransparent(context, where, CViewPoint(0, 0));
    return;
  }
  // Without a bitmap, a line runs from one pixel left of the centre to the handle point, shifted
  // the same pixel left.
  CViewPoint origin(addSaturated(size.left, size.getWidth() / 2 - 1),
                    addSaturated(size.top, size.getHeight() / 2));
  CViewPoint tip(addSaturated(addSaturated(size.left, -1), point.x),
                 addSaturated(size.top, point.y));
  context->setLineColor(handleShadowColor);
  context->moveTo(tip);
  context->lineTo(origin);
  // The main line is drawn one pixel right and up from the shadow line, over it.
  origin.offset(1, -1);
  tip.offset(1, -1);
  context->setLineColor(handleColor);
  context->moveTo(tip);
  context->lineTo(origin);
}

void CKnob::valueToPoint(CViewPoint& point) const {
  // A value that is not a number, or infinite, has no angle: it is shown at the nearer end of
  // the sweep instead of turning into an undefined pixel position.
  float current = loadValue();
  if (std::isnan(current)) current = minValue;
  if (std::isinf(current)) current = current > 0.0f ? maxValue : minValue;
  // Inverts the line from updateAngles: minValue gives startAngle.
  float alpha = (current - intercept) / slope;
  // A zero or non-finite slope yields a non-finite angle; the handle then sits at startAngle.
  if (!std::isfinite(alpha)) alpha = startAngle;
  const float reach = radius - static_cast<float>(inset);
  point.x = truncateToInt32(radius + std::cos(static_cast<double>(alpha)) * reach + 0.5);
  // y subtracts the sine because angles count with y up while pixels grow down: radius 20, inset 3
  // and alpha 0 give (37, 20).
  point.y = truncateToInt32(radius - std::sin(static_cast<double>(alpha)) * reach + 0.5);
}

float CKnob::valueFromPoint(const CViewPoint& point) const {
  // The difference in y is reversed relative to the centre (radius, radius); atan2's range of
  // -pi..pi is folded into 0..2pi below.
  const float pointAngle = static_cast<float>(
      std::atan2(static_cast<double>(radius) - point.y, point.x - static_cast<double>(radius)));
  double alpha = pointAngle;
  if (alpha < 0.0) alpha += kTwoPiFloat;
  const double fromStart = alpha - startAngle;
  // Counter-clockwise sweep: inside it fromStart wraps into 0..rangeAngle.
  if (rangeAngle >= 0.0f) {
    const double wrapped = wrapOnce(fromStart);
    // More than half the gap past the end lies nearer the start, so it answers minValue; the first
    // half of the gap answers maxValue.
    if (wrapped > static_cast<double>(rangeAngle) + halfAngle) return minValue;
    if (wrapped > rangeAngle) return maxValue;
    double angle = fromStart;
    // Shifts the raw difference by a turn so that it lies within -halfAngle..rangeAngle+halfAngle
    // before scaling.
    if (fromStart > static_cast<double>(rangeAngle) + halfAngle) {
      angle = fromStart - kTwoPiFloat;
    } else if (fromStart < -static_cast<double>(halfAngle)) {
      angle = fromStart + kTwoPiFloat;
    }
    return static_cast<float>(minValue + static_cast<double>(slope) * angle);
  }
  // Clockwise sweep: angles count from the end (startAngle + rangeAngle), so the sweep lies at
  // 0..-rangeAngle. With start 3.9269907 and range -4.712389, pointing at angle 0 gives fromEnd
  // 0.7853983 and value 1 - 0.2122066 * 0.7853983, about 0.8333.
  const double fromEnd = fromStart - rangeAngle;
  const double wrapped = wrapOnce(fromEnd);
  // Past the start by more than half the gap lies nearer the end, so it answers maxValue; the
  // first half past the start answers minValue.
  if (wrapped > static_cast<double>(halfAngle) - rangeAngle) return maxValue;
  if (wrapped > -static_cast<double>(rangeAngle)) return minValue;
  double angle = fromEnd;
  if (fromEnd > static_cast<double>(halfAngle) - rangeAngle) {
    angle = fromEnd - kTwoPiFloat;
  } else if (fromEnd < -static_cast<double>(halfAngle)) {
    angle = fromEnd + kTwoPiFloat;
  }
  return static_cast<float>(maxValue + static_cast<double>(slope) * angle);
}

void CKnob::onMouseDown(CDrawContext* context, const CViewPoint& where, MouseButtonState buttons) {
  if (!mouseEnabled) return;
  // kPollButtons asks for the current state to be read instead of the passed one.
  if (buttons == kPollButtons) buttons = pollMouseButtons();
  if ((buttons & kLeftButton) == 0) return;
  // A listener answering nonzero consumes the modifier click, and no drag starts.
  if (listener != nullptr && (buttons & kModifierButtons) != 0 &&
      listener->modifierClick(context, this, buttons) != 0) {
    return;
  }
  if (resetOnControlClick(context, buttons)) return;
  trackMouse(context, where, buttons);
}

bool CKnob::isLinearPress(MouseButtonState buttons) const {
  // Without a frame the mode counts as 0, so a press is circular unless Alt is held.
  const int32_t mode = parentFrame != nullptr ? parentFrame->getKnobMode() : 0;
  const bool altHeld = (buttons & kAlt) != 0;
  return mode == kLinearKnobMode ? !altHeld : altHeld;
}

float CKnob::dragSpan(MouseButtonState buttons) const {
  float span = kLinearDragPixels;
  // Shift stretches the span: a zoomFactor of 1.5 needs 300 pixels for the whole range.
  if ((buttons & kShift) != 0) span *= zoomFactor;
  // A zoom factor of 0, a negative or a NaN one would turn every drag into a NaN or an endless
  // value; such a factor counts as no zoom.
  if (!(span > 0.0f) || !std::isfinite(span)) span = kLinearDragPixels;
  return span;
}

void CKnob::trackMouse(CDrawContext* context, CViewPoint where, MouseButtonState buttons) {
  const bool linear = isLinearPress(buttons);
  const float range = maxValue - minValue;
  // A jump of more than half the range between two pointed values is taken as crossing the dead
  // zone.
  const float middle = range * 0.5f;
  float old = oldValue;
  float entry = loadValue();
  MouseButtonState lastButtons = buttons;
  const CViewPoint first = where;
  float coef = linear ? range / dragSpan(buttons) : 0.0f;
  // Circular presses start from the value under the press point, relative to the knob's top-left
  // corner.
  if (!linear) old = valueFromPoint(where.offsetBy(-size.left, -size.top));

  // Every pass of the loop lies inside one begin/end edit pair, so the whole drag is a single
  // gesture.
  beginEdit();
  CViewPoint lastWhere(-1, -1);
  do {
    // The loop ends after the pass that sees the left button up, so the release position is still
    // handled.
    buttons = pollMouseButtons();
    if (where != lastWhere) {
      lastWhere = where;
      if (linear) {
        // Right and up increase; the sum is formed in 64 bits so that far-away points cannot
        // overflow it.
        const float diff = static_cast<float>(static_cast<int64_t>(where.x) - first.x +
                                              static_cast<int64_t>(first.y) - where.y);
        if (buttons != lastButtons) {
          // Shift pressed or released mid-drag changes the rate without a jump of the value.
          const float newCoef = range / dragSpan(buttons);
          // Rebases entry so that entry + diff * coef stays equal: diff 100, coef 0.005 and
          // newCoef 0.0033333 raise entry by 0.1666667 and keep the value.
          entry += diff * (coef - newCoef);
          coef = newCoef;
          lastButtons = buttons;
        }
        storeValue(entry + diff * coef);
        // entry is not clamped, so pixels dragged beyond an end must be dragged back before the
        // value moves again.
        clampValue();
      } else {
        const float pointed = valueFromPoint(where.offsetBy(-size.left, -size.top));
        // Crossing the dead zone pins the knob at the end it came from.
        if (old - pointed > middle) {
          storeValue(maxValue);
        } else if (pointed - old > middle) {
          storeValue(minValue);
        } else {
          storeValue(pointed);
          old = pointed;
        }
      }
      reportIfDirty(context);
    }
    getMouseLocation(context, where);
    serviceIdle();
  } while ((buttons & kLeftButton) != 0);
  endEdit();
}

int32_t CKnob::onKeyDown(KeyEvent& key) {
  float step = 0.0f;
  switch (key.virt) {
    case kVirtualKeyUp:
    case kVirtualKeyRight:
      step = 1.0f;
      break;
    case kVirtualKeyDown:
    case kVirtualKeyLeft:
      step = -1.0f;
      break;
    default:
      return -1;
  }
  // Shift makes each arrow press a tenth of wheelIncrement.
  if ((key.modifier & kModifierShift) != 0) step *= 0.1f;
  stepValue(nullptr, step * wheelIncrement);
  return 1;
}

bool CKnob::onWheel(CDrawContext* context, const CViewPoint&, float distance) {
  if (!mouseEnabled) return false;
  // The wheel event carries no modifiers, so Shift is read from the polled state.
  const MouseButtonState buttons = pollMouseButtons();
  float delta = distance * wheelIncrement;
  if ((buttons & kShift) != 0) delta *= 0.1f;
  stepValue(context, delta);
  return true;
}

void CKnob::stepValue(CDrawContext* context, float delta) {
  // A step that is not a number would leave the knob without a value; it changes nothing.
  if (std::isnan(delta)) return;
  storeValue(loadValue() + delta);
  clampValue();
  // Only a step that leaves the knob dirty reaches the listener, in a begin/end edit pair of its
  // own.
  if (isDirty() && listener != nullptr) {
    beginEdit();
    listener->valueChanged(context, this);
    endEdit();
  }
}

bool CKnob::isTypeOf(const char* name) const {
  // Only an exact match answers here; other names are passed to the base class.
  if (name != nullptr && std::strcmp(name, "CKnob") == 0) return true;
  return CControl::isTypeOf(name);
}

void CKnob::setStartAngle(float angle) {
  startAngle = angle;
  // The derived fields must follow every angle change, or the mapping would use the previous
  // angles.
  updateAngles();
}

float CKnob::getStartAngle() const { return startAngle; }

void CKnob::setRangeAngle(float angle) {
  rangeAngle = angle;
  updateAngles();
}

float CKnob::getRangeAngle() const { return rangeAngle; }
// Does not mark the knob dirty; the new inset shows at the next redraw.
void CKnob::setInset(int32_t newInset) { inset = newInset; }

void CKnob::setHandleShadowColor(const CRgbColor& color) {
  handleShadowColor = color;
  setDirty(true);
}

void CKnob::setHandleColor(const CRgbColor& color) {
  handleColor = color;
  setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
  if (handleBitmap != nullptr) handleBitmap->dropReference();
  handleBitmap = bitmap;
  if (handleBitmap == nullptr) return;
  handleBitmap->addReference();
  // An empty bitmap keeps the previous inset; a new one sets it with the constructor's formula.
  inset = static_cast<int32_t>(handleBitmap->getWidth() * 0.5 + 2.5);
}

// Not checked here; dragSpan treats an unusable factor as no zoom when a drag uses it.
void CKnob::setZoomFactor(float factor) { zoomFactor = factor; }
float CKnob::getZoomFactor() const { return zoomFactor; }

}  // namespace gui
