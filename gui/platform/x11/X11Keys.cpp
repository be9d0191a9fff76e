// X key presses as the toolkit's key events, for the keys serveWindow delivers to an open text
// entry (see X11Keys.h): XLookupString.

#include "gui/platform/x11/X11Keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "gui/platform/VirtualKeys.h"

namespace gui {
namespace platform {
namespace x11 {

namespace {

// Pairs an X key symbol with the toolkit's virtual key code.
struct VirtualKeyOfSymbol {
  KeySym symbol;
  uint8_t virt;
};

// Keypad keys share the virtual keys of their main-block twins, and ISO_Left_Tab counts as Tab;
// Return and keypad Enter stay distinct.
constexpr VirtualKeyOfSymbol kVirtualKeys[] = {
    {XK_BackSpace, kVirtualKeyBack},   {XK_Tab, kVirtualKeyTab},
    {XK_ISO_Left_Tab, kVirtualKeyTab}, {XK_Return, kVirtualKeyReturn},
    {XK_KP_Enter, kVirtualKeyEnter},   {XK_Escape, kVirtualKeyEscape},
    {XK_space, kVirtualKeySpace},      {XK_End, kVirtualKeyEnd},
    {XK_KP_End, kVirtualKeyEnd},       {XK_Home, kVirtualKeyHome},
    {XK_KP_Home, kVirtualKeyHome},     {XK_Left, kVirtualKeyLeft},
    {XK_KP_Left, kVirtualKeyLeft},     {XK_Up, kVirtualKeyUp},
    {XK_KP_Up, kVirtualKeyUp},         {XK_Right, kVirtualKeyRight},
    {XK_KP_Right, kVirtualKeyRight},   {XK_Down, kVirtualKeyDown},
    {XK_KP_Down, kVirtualKeyDown},     {XK_Delete, kVirtualKeyDelete},
    {XK_KP_Delete, kVirtualKeyDelete},
};

// A linear search; 0 means the symbol is no editing key, which keyEventOf takes as a cue to look
// at the text.
uint8_t virtualKeyOf(KeySym symbol) {
  for (const VirtualKeyOfSymbol& entry : kVirtualKeys) {
    if (entry.symbol == symbol) return entry.virt;
  }
  return 0;
}

uint8_t modifiersOf(unsigned int state) {
  uint8_t modifiers = 0;
  if ((state & ShiftMask) != 0) modifiers |= kModifierShift;
  // Mod1 is read as Alt.
  if ((state & Mod1Mask) != 0) modifiers |= kModifierAlternate;
  if ((state & ControlMask) != 0) modifiers |= kModifierControl;
  return modifiers;
}

}  // namespace

bool keyEventOf(XKeyEvent& event, KeyEvent& key) {
  char text[8] = {};
  KeySym symbol = NoSymbol;
  const int length = XLookupString(&event, text, sizeof(text), &symbol, nullptr);
  key = KeyEvent();
  key.modifier = modifiersOf(event.state);
  key.virt = virtualKeyOf(symbol);
  // A virtual key wins over any text, so Space yields kVirtualKeySpace with no character.
  if (key.virt != 0) return true;
  // Only one byte counts as a character; none (a lone Shift) or several give false.
  if (length != 1) return false;
  // Through unsigned char, a Latin-1 byte such as 0xE9 becomes 233 rather than -23.
  key.character = static_cast<unsigned char>(text[0]);
  return true;
}

}  // namespace x11
}  // namespace platform
}  // namespace gui
