#pragma once
#include "tools/render/CommandLine.h"

// One render from start to end: load the plug-in, set it up as the options say, render the
// input or the demo signal into the output file, and report. Throws RenderError on failure.
void runRender(const RenderOptions& options);

// --info, or saving bank and program files alone: load the plug-in, set it up as the options
// say, save the files asked for, and with --info print what the plug-in says about itself.
// Throws RenderError on failure.
void runWithoutAudio(const RenderOptions& options);
