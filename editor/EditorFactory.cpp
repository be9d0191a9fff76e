/*
 * Makes a new LumivaneEditor for the effect, as the editor it returns.
 */
#include "effect/EditorFactory.h"

#include "editor/LumivaneEditor.h"

AEffEditor* createLumivaneEditor(AudioEffectX* effect) { return new LumivaneEditor(effect); }
