#pragma once
#include "headless/HeadlessEditorApi.h"

namespace hostkit {

class SharedLibrary;

// Lumivane's table for opening its editor without a window system (HeadlessEditorApi.h), from a
// loaded library: null when the library exports none or a table of another version.
const LumivaneHeadlessEditorApi* findHeadlessEditor(const SharedLibrary& library);

}  // namespace hostkit
