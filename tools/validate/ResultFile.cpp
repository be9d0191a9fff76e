/*
 * Writes a check's progress as lines, each beginning with a four-letter word, and reads them back.
 * Every line is flushed as soon as it is written, so another process reading the file sees every
 * step written before a crash. read keeps every NOTE and takes the last STEP or verdict line as
 * the outcome.
 */
#include "tools/validate/ResultFile.h"

#include <fstream>

namespace {

// A plug-in that fails the same way on every parameter would otherwise fill the report.
constexpr std::size_t kMaxNotes = 12;

const char* const kStatusWords[] = {"STEP", "PASS", "FAIL", "SKIP"};

// Line breaks become spaces so that every entry stays on the one line read expects.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

ResultFile::ResultFile(const std::string& path) : file(std::fopen(path.c_str(), "ab")) {}

ResultFile::~ResultFile() {
  if (file) std::fclose(file);
}

void ResultFile::append(const char* word, const std::string& text) {
  if (!file) return;
  std::fprintf(file, "%s %s\n", word, oneLine(text).c_str());
  std::fflush(file);
}

void ResultFile::step(const std::string& text) { append("STEP", text); }

void ResultFile::note(const std::string& text) {
  // The twelfth note is written as a marker and later ones are dropped, so at most eleven notes of
  // the check's own are kept.
  if (notes == kMaxNotes) return;
  ++notes;
  append("NOTE", notes == kMaxNotes ? "(further notes left out)" : text);
}

void ResultFile::finish(Status status, const std::string& text) {
  append(kStatusWords[static_cast<int>(status)], text);
}

ResultFile::Contents ResultFile::read(const std::string& path) {
  Contents contents;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::string word = line.substr(0, 4), text = line.size() > 5 ? line.substr(5) : "";
    if (word == "NOTE") {
      contents.notes.push_back(text);
      continue;
    }
    // STEP matches index 0 (running); a later matching line overwrites an earlier one.
    for (int status = 0; status < 4; ++status) {
      if (word == kStatusWords[status]) {
        contents.status = static_cast<Status>(status);
        contents.text = text;
        contents.found = true;
      }
    }
  }
  return contents;
}
