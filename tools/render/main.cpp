// lumivane-render: renders audio through a VST 2.4 plug-in library without a DAW.
#include <cstdio>
#include <new>
#include <string>

#include "tools/render/CommandLine.h"
#include "tools/render/RenderError.h"
#include "tools/render/RenderSession.h"

namespace {

// One line on standard error. Control characters a message quotes (from a script, a file name)
// are shown as \xNN, so that they can neither move nor clear the terminal, nor end the line.
void printError(const std::string& message) {
  std::string shown;
  for (unsigned char byte : message) {
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  std::fprintf(stderr, "lumivane-render: %s\n", shown.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    RenderOptions options = parseCommandLine(argc, argv);
    if (options.showHelp) {
      std::fputs(usageText().c_str(), stdout);
      return 0;
    }
    if (options.showVersion) {
      std::printf("%s\n", versionText().c_str());
      return 0;
    }
    if (options.showInfo || options.saveOnly)
      runWithoutAudio(options);
    else
      runRender(options);
    return 0;
  } catch (const RenderError& error) {
    printError(error.message());
    return error.exitCode;
  } catch (const std::bad_alloc&) {
    std::fputs("lumivane-render: out of memory (a smaller --block needs less)\n", stderr);
    return 1;
  } catch (const std::exception& error) {
    printError(error.what());
    return 1;
  }
}
