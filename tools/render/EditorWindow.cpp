/*
 * Plays an editor script against a plug-in's headless editor session and saves pictures of it. The
 * constructor opens a session only when there is a script or a picture. finish settles the editor,
 * runs the commands in order, then takes the final picture; the destructor closes the session. run
 * maps each command kind to one table call and treats a zero result as a refusal. save writes
 * through OutputFiles::writePath.
 */
#include "tools/render/EditorWindow.h"

#include "tools/render/OutputFiles.h"
#include "tools/render/PluginLibrary.h"
#include "tools/render/RenderError.h"

EditorWindow::EditorWindow(const PluginLibrary& plugin, const std::string& pluginPath,
                           EditorScript script, std::string picturePath, const OutputFiles& outputs)
    : script(std::move(script)), picturePath(std::move(picturePath)), outputs(outputs) {
  // Here api and session stay null, so finish and the destructor do nothing.
  if (this->picturePath.empty() && this->script.empty()) return;
  api = plugin.headlessEditor();
  if (!api)
    throw RenderError("'" + pluginPath +
                      "' has no headless editor (" LUMIVANE_HEADLESS_EDITOR_SYMBOL
                      "): --editor-png, --script and --commands need a Lumivane plug-in library");
  session = api->open(plugin.effect());
  if (!session) throw RenderError("the editor of '" + pluginPath + "' did not open");
}

EditorWindow::~EditorWindow() {
  if (session) api->close(session);
}

void EditorWindow::finish() {
  if (!session) return;
  // The settling idles come before any script command.
  api->idle(session, kSettleIdles);
  for (const EditorCommand& command : script.commands()) run(command);
  if (!picturePath.empty()) {
    // One idle between the last command and the final picture.
    api->idle(session, 1);
    save(picturePath, "");
  }
}

void EditorWindow::run(const EditorCommand& command) {
  // Starts at 1 so a kind that sets no result never counts as refused; shot returns early and
  // reports its own failure through save.
  int32_t done = 1;
  switch (command.kind) {
    case EditorCommand::Kind::press:
      done = api->press(session, command.x1, command.y1, command.buttons);
      break;
    case EditorCommand::Kind::drag:
      done = api->drag(session, command.x1, command.y1, command.x2, command.y2, command.buttons);
      break;
    case EditorCommand::Kind::wheel:
      done = api->wheel(session, command.x1, command.y1, command.notches);
      break;
    case EditorCommand::Kind::key:
      done = api->key(session, command.character, command.virtualKey, command.modifiers);
      break;
    case EditorCommand::Kind::type:
      done = api->type(session, command.text.c_str());
      break;
    case EditorCommand::Kind::idle:
      done = api->idle(session, command.count);
      break;
    case EditorCommand::Kind::shot:
      save(command.text, command.where());
      return;
  }
  if (!done) throw RenderError(command.where() + ": the editor did not take it");
}

void EditorWindow::save(const std::string& path, const std::string& where) {
  // The picture is written to whatever path OutputFiles gives for it, which is its temporary once
  // open has run.
  if (!api->snapshot(session, outputs.writePath(path).c_str()))
    throw RenderError("cannot write the editor picture '" + path + "'" +
                      (where.empty() ? "" : " (" + where + ")"));
}
