/*
 * Turns the little editor language into a list of EditorCommand records. load reads a file or
 * standard input up to a size limit and hands the text to parse. parse takes it a line at a time,
 * skips blank and comment lines, and gives each remaining line its own ScriptLineReader.
 * readCommand then dispatches on the first word and fills the command's fields. Each command keeps
 * its line number and origin, so later failures can say where they came from. append joins two
 * scripts in order.
 */
#include "tools/render/EditorScript.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "headless/HeadlessEditorApi.h"
#include "tools/render/RenderError.h"
#include "tools/render/ScriptLineReader.h"

namespace {

// Coordinates far outside any editor window still reach it (and hit nothing); beyond this range
// they are typing mistakes.
constexpr long kMaxCoordinate = 100000;
// Upper bound for the count of an idle command; the lower bound is zero.
constexpr long kMaxIdles = 100000;
// Bound handed to the reader for the wheel notch count.
constexpr double kMaxNotches = 100.0;

// The VST 2.4 virtual key numbers and modifier bits of the key record.
struct NamedKey {
  const char* name;
  std::int32_t virtualKey;
};
constexpr NamedKey kKeys[] = {
    {"backspace", 1}, {"tab", 2},    {"return", 4},  {"escape", 6}, {"space", 7},
    {"end", 9},       {"home", 10},  {"left", 11},   {"up", 12},    {"right", 13},
    {"down", 14},     {"enter", 19}, {"delete", 22},
};
// These key-record modifier bits are used only by the key command; press and drag use the
// LUMIVANE_MODIFIER_* bits instead.
constexpr std::int32_t kKeyShift = 1, kKeyAlternate = 2, kKeyControl = 8;

// Starts from the left button and consumes every word left on the line. Right or middle clears the
// left bit and sets its own; modifiers are OR'd in. For example, "press 10 20 right shift" yields
// RIGHT|SHIFT, and an unknown word fails the line.
std::int32_t mouseButtons(ScriptLineReader& reader) {
  std::int32_t buttons = LUMIVANE_BUTTON_LEFT;
  std::string word;
  while (reader.next(word)) {
    if (word == "shift")
      buttons |= LUMIVANE_MODIFIER_SHIFT;
    else if (word == "control")
      buttons |= LUMIVANE_MODIFIER_CONTROL;
    else if (word == "alt")
      buttons |= LUMIVANE_MODIFIER_ALT;
    else if (word == "right")
      buttons = (buttons & ~LUMIVANE_BUTTON_LEFT) | LUMIVANE_BUTTON_RIGHT;
    else if (word == "middle")
      buttons = (buttons & ~LUMIVANE_BUTTON_LEFT) | LUMIVANE_BUTTON_MIDDLE;
    else
      reader.fail("unknown button or modifier '" + word + "' (shift, control, alt, right, middle)");
  }
  return buttons;
}

// A name from the table sets virtualKey; any other single character sets character. Names of two
// or more characters that are not in the table fail. Trailing words are modifiers in the key
// record's own bits.
void readKey(ScriptLineReader& reader, EditorCommand& command) {
  std::string name = reader.need("key name");
  bool known = false;
  for (const NamedKey& key : kKeys) {
    if (name == key.name) {
      command.virtualKey = key.virtualKey;
      known = true;
    }
  }
  if (!known && name.size() == 1) {
    // The unsigned char cast keeps a byte above 127 from turning into a negative value.
    command.character = static_cast<unsigned char>(name[0]);
    known = true;
  }
  if (!known) reader.fail("unknown key '" + name + "'");
  std::string word;
  while (reader.next(word)) {
    if (word == "shift")
      command.modifiers |= kKeyShift;
    else if (word == "control")
      command.modifiers |= kKeyControl;
    else if (word == "alt")
      command.modifiers |= kKeyAlternate;
    else
      reader.fail("unknown modifier '" + word + "' (shift, control, alt)");
  }
}

// Used by commands of fixed length, so an extra word is reported rather than ignored.
void noMoreWords(ScriptLineReader& reader) {
  std::string word;
  if (reader.next(word)) reader.fail("unexpected '" + word + "'");
}

// Reads the arguments that follow the verb, in the order the verb defines; every branch that reads
// words checks its ranges through the reader.
EditorCommand readCommand(ScriptLineReader& reader, const std::string& verb, int line) {
  EditorCommand command;
  command.line = line;
  auto coordinate = [&](const char* what) {
    // The range is ±100000, so the cast to int32 always fits.
    return static_cast<std::int32_t>(reader.integer(what, -kMaxCoordinate, kMaxCoordinate));
  };
  if (verb == "press") {
    command.x1 = coordinate("x");
    command.y1 = coordinate("y");
    command.buttons = mouseButtons(reader);
  } else if (verb == "drag") {
    command.kind = EditorCommand::Kind::drag;
    command.x1 = coordinate("x1");
    command.y1 = coordinate("y1");
    command.x2 = coordinate("x2");
    command.y2 = coordinate("y2");
    command.buttons = mouseButtons(reader);
  } else if (verb == "wheel") {
    command.kind = EditorCommand::Kind::wheel;
    command.x1 = coordinate("x");
    command.y1 = coordinate("y");
    command.notches = static_cast<float>(reader.number("notches", kMaxNotches));
    noMoreWords(reader);
  } else if (verb == "key") {
    command.kind = EditorCommand::Kind::key;
    readKey(reader, command);
  } else if (verb == "type") {
    command.kind = EditorCommand::Kind::type;
    // The rest of the line goes in verbatim, spaces and '#' included.
    command.text = reader.rest();
  } else if (verb == "idle") {
    command.kind = EditorCommand::Kind::idle;
    command.count = static_cast<std::int32_t>(reader.integer("idle count", 0, kMaxIdles));
    noMoreWords(reader);
  } else if (verb == "shot") {
    command.kind = EditorCommand::Kind::shot;
    // The file name is the rest of the line, so it may contain spaces.
    command.text = reader.rest();
    if (command.text.empty()) reader.fail("shot needs a file name");
  } else {
    reader.fail("unknown command '" + verb + "' (press, drag, wheel, key, type, idle, shot)");
  }
  return command;
}

}  // namespace

EditorScript EditorScript::parse(const std::string& source, const std::string& origin) {
  EditorScript script;
  std::istringstream lines(source);
  std::string text;
  // Every physical line is counted, skipped ones included, so an error names the line as it
  // appears in the source.
  for (int line = 1; std::getline(lines, text); ++line) {
    // Drops the carriage return of CRLF line ends.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Only whole comment lines: '#' may be typed into a field.
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    // The reader sees the line without its leading blanks and is told the line number and origin
    // for its messages.
    ScriptLineReader reader(text.substr(first), line, origin);
    std::string verb = reader.need("command");
    script.list.push_back(readCommand(reader, verb, line));
    script.list.back().origin = origin;
  }
  return script;
}

// A script is a few lines of commands; anything far longer (a device that never ends, a wrong
// file) is refused rather than read to its end.
EditorScript EditorScript::load(const std::string& path) {
  // The name used in every error message of this load.
  const std::string name = path == "-" ? "the script on standard input" : "the script '" + path + "'";
  std::ifstream file;
  if (path != "-") {
    struct stat status {};
    // A folder is reported as a folder rather than as a file that cannot be read.
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
      throw RenderError(name + " is a folder");
    file.open(path, std::ios::binary);
    if (!file) throw RenderError("cannot read " + name);
  }
  std::istream& in = path == "-" ? std::cin : file;
  // Reading one byte more than the limit shows whether the input is too long without reading it to
  // its end. For example, 1 MiB + 1 bytes read exceeds kLongestScript and throws "longer than 1024
  // KiB".
  std::string text(kLongestScript + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount gives the bytes actually read; a short read at end of input only shortens the text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kLongestScript)
    throw RenderError(name + " is longer than " + std::to_string(kLongestScript / 1024) + " KiB");
  // Only bad counts as a read error; the failbit that a short read leaves is expected.
  if (in.bad()) throw RenderError("cannot read " + name);
  return parse(text, "script '" + path + "'");
}

void EditorScript::append(const EditorScript& other) {
  list.insert(list.end(), other.list.begin(), other.list.end());
}
