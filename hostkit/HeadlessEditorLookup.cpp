/*
 * Calls the library's exported table function and keeps the table only when its version field
 * equals the version this host was built with.
 */
#include "hostkit/HeadlessEditorLookup.h"

#include "hostkit/SharedLibrary.h"

namespace hostkit {

const LumivaneHeadlessEditorApi* findHeadlessEditor(const SharedLibrary& library) {
  void* symbol = library.symbol(LUMIVANE_HEADLESS_EDITOR_SYMBOL);
  if (!symbol) return nullptr;
  const LumivaneHeadlessEditorApi* api = reinterpret_cast<LumivaneHeadlessEditorProc>(symbol)();
  return api && api->version == LUMIVANE_HEADLESS_EDITOR_VERSION ? api : nullptr;
}

}  // namespace hostkit
