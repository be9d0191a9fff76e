// A host that uses fontconfig itself, the way a GTK or Qt host does, around the plug-in's editor:
// it holds fonts of its own while lumivane.so is loaded, draws text in its editor and is
// unloaded, then uses fontconfig again and finalises it at exit. fontconfig is one per process,
// so the plug-in must leave it as it found it: a plug-in that finalises it aborts this host
// (FcCacheFini's assertion) or leaves it reading freed caches. Exit status 0 when the host ran
// to its end; ctest runs it as a program.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless/HeadlessEditorApi.h"
#include "host/VstInterface.h"
#include "hostkit/BaseHost.h"
#include "hostkit/LoadError.h"
#include "hostkit/PluginEffect.h"
#include "hostkit/PluginModule.h"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "shared fontconfig host: %s\n", why.c_str());
  return 1;
}

// The host's own fonts, held across the plug-in's life as a toolkit holds them: a match and the
// sorted fallback list, whose patterns keep fontconfig's caches referenced.
struct HostFonts {
  FcPattern* match = nullptr;
  FcFontSet* fallbacks = nullptr;

  bool find(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    match = FcFontMatch(nullptr, pattern, &result);
    fallbacks = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    return match != nullptr && fallbacks != nullptr && fallbacks->nfont > 0;
  }
  std::string file() const {
    FcChar8* path = nullptr;
    if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(path);
  }
  ~HostFonts() {
    if (fallbacks != nullptr) FcFontSetDestroy(fallbacks);
    if (match != nullptr) FcPatternDestroy(match);
  }
};

// Loads the plug-in with the host kit, opens its editor headless, draws it (the value fields are
// text), closes it and unloads the library.
int runEditorOnce() {
  try {
    hostkit::PluginModule module(LUMIVANE_PLUGIN_PATH);
    hostkit::BaseHost host;
    hostkit::PluginEffect plugin(module, host);
    const LumivaneHeadlessEditorApi* api = module.headlessEditor();
    if (api == nullptr) return fail("the plug-in has no headless editor");
    LumivaneEditorSession* session = api->open(plugin.record());
    const bool drew = session != nullptr && api->idle(session, 3) == 1;
    api->close(session);
    return drew ? 0 : fail("the editor did not draw");
  } catch (const hostkit::LoadError& error) {
    return fail(std::string("cannot load the plug-in: ") + error.what());
  }
}

// The host's fonts live until its own exit handler, which runs after every handler the plug-in
// registered: a toolkit keeps its fonts to the end and finalises fontconfig last.
HostFonts* hostFonts = nullptr;
std::string hostFontFile;

void finishHost() {
  int status = 0;
  {
    HostFonts again;
    if (!again.find("Sans")) {
      status = fail("fontconfig no longer finds fonts after the plug-in");
    } else if (again.file() != hostFontFile) {
      status = fail("the host's font changed from " + hostFontFile + " to " + again.file());
    }
  }
  delete hostFonts;
  hostFonts = nullptr;
  FcFini();
  if (status != 0) std::_Exit(status);
}

}  // namespace

int main() {
  if (FcInit() == FcFalse) return fail("fontconfig did not initialise");
  hostFonts = new HostFonts();
  if (!hostFonts->find("Sans")) return fail("the host found no font");
  hostFontFile = hostFonts->file();
  std::atexit(finishHost);
  for (int round = 0; round < 2; ++round) {
    if (runEditorOnce() != 0) return 1;
  }
  std::printf("the host's fonts and fontconfig served before, during and after the plug-in\n");
  return 0;
}
