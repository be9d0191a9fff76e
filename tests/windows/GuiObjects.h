#pragma once

// The GDI and USER objects this process holds, for the leak tests, counted kind by kind.
//
// GetGuiResources gives both totals on Windows; Wine 8 answers 0 to it. There the handle tables
// are read instead: Wine finds a GDI object, and a USER object of this process, by its slot in
// the table alone (a handle whose upper 16 bits are 0 matches the slot's object, whatever its
// generation). So GetObjectType asked about each of the 65536 GDI slots finds every pen, brush,
// font, bitmap, region and device context of the process, and IsMenu and GetIconInfo asked about
// each USER slot find its menus, icons and cursors. Windows are enumerated instead (asking
// IsWindow of each slot costs a server call per free slot): the process's top-level windows,
// its message-only windows, and all their descendants.
//
// The counts are exact: one object more of any of these kinds shows as one more, which
// LeakMeasure.SeesOneObjectMoreOfEveryKind keeps true.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace gui_objects_detail {

struct WindowCount {
  const char* className;
  long count;
};

inline bool ofThisProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

inline BOOL CALLBACK countWindow(HWND window, LPARAM state) {
  auto* counting = reinterpret_cast<WindowCount*>(state);
  if (!ofThisProcess(window)) return TRUE;
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  if (counting->className == nullptr || std::strcmp(name, counting->className) == 0) {
    ++counting->count;
  }
  return TRUE;
}

inline BOOL CALLBACK countTree(HWND window, LPARAM state) {
  if (!ofThisProcess(window)) return TRUE;
  countWindow(window, state);
  EnumChildWindows(window, countWindow, state);  // every descendant, once
  return TRUE;
}

}  // namespace gui_objects_detail

// The windows of this process, top-level and message-only ones with all their descendants, of
// any thread; with a class name, only those of that class.
inline long countProcessWindows(const char* className = nullptr) {
  using namespace gui_objects_detail;
  WindowCount counting{className, 0};
  EnumWindows(countTree, reinterpret_cast<LPARAM>(&counting));
  for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
       window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) {
    countTree(window, reinterpret_cast<LPARAM>(&counting));
  }
  return counting.count;
}

class GuiObjects {
 public:
  // The objects the process holds now.
  static GuiObjects now() {
    GuiObjects objects;
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    if (gdi != 0) {
      objects.kinds["GDI objects"] = long(gdi);
      objects.kinds["USER objects"] = long(user);
      return objects;
    }
    objects.countGdiSlots();
    objects.countUserSlots();
    objects.countWindows();
    return objects;
  }

  long gdi() const { return total(true); }
  long user() const { return total(false); }
  long of(const std::string& kind) const {
    const auto found = kinds.find(kind);
    return found != kinds.end() ? found->second : 0;
  }

  // The kinds whose count differs from `before`, as "brushes 12 -> 13, windows 3 -> 2".
  std::string changesSince(const GuiObjects& before) const {
    std::map<std::string, long> all = before.kinds;
    for (const auto& [kind, count] : kinds) all.emplace(kind, 0);
    std::string text;
    for (const auto& [kind, unused] : all) {
      const long was = before.of(kind);
      const long is = of(kind);
      if (was == is) continue;
      if (!text.empty()) text += ", ";
      text += kind + " " + std::to_string(was) + " -> " + std::to_string(is);
    }
    return text.empty() ? "no kind changed" : text;
  }

 private:
  static bool isGdiKind(const std::string& kind) {
    return kind != "windows" && kind != "menus" && kind != "icons and cursors" &&
           kind != "USER objects";
  }
  long total(bool gdiKinds) const {
    long sum = 0;
    for (const auto& [kind, count] : kinds) {
      if (isGdiKind(kind) == gdiKinds) sum += count;
    }
    return sum;
  }

  static const char* gdiKindName(DWORD type) {
    switch (type) {
      case OBJ_PEN:
      case OBJ_EXTPEN:
        return "pens";
      case OBJ_BRUSH:
        return "brushes";
      case OBJ_DC:
        return "device contexts";
      case OBJ_MEMDC:
        return "memory device contexts";
      case OBJ_PAL:
        return "palettes";
      case OBJ_FONT:
        return "fonts";
      case OBJ_BITMAP:
        return "bitmaps";
      case OBJ_REGION:
        return "regions";
      default:
        return "other GDI objects";
    }
  }

  void countGdiSlots() {
    for (uintptr_t slot = 1; slot <= 0xFFFF; ++slot) {
      const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(slot));
      if (type != 0) ++kinds[gdiKindName(type)];
    }
  }

  // USER handles are 0x20 plus twice the slot's index.
  void countUserSlots() {
    kinds["menus"] += 0;
    kinds["icons and cursors"] += 0;
    for (uintptr_t handle = 0x20; handle <= 0xFFFE; handle += 2) {
      if (IsMenu(reinterpret_cast<HMENU>(handle))) {
        ++kinds["menus"];
        continue;
      }
      ICONINFO info{};
      if (GetIconInfo(reinterpret_cast<HICON>(handle), &info)) {
        ++kinds["icons and cursors"];
        // The copies of the icon's images that GetIconInfo made.
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
      }
    }
  }

  void countWindows() { kinds["windows"] = countProcessWindows(); }

  std::map<std::string, long> kinds;
};
