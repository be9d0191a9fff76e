#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The way a check's child process tells the validator how it went: a text file to which every step,
// note and the verdict are appended as lines (STEP, NOTE, then PASS, FAIL or SKIP, each with a
// text), each handed to the system at once, without a rewrite or a sync. A child that crashes or
// hangs leaves the steps it took behind, the last one where it stopped; the file's growth is the
// check's progress.
class ResultFile {
 public:
  enum class Status { running, passed, failed, skipped };

  struct Contents {
    Status status = Status::running;
    std::string text;  // the step (running), the detail (passed), the reason (failed, skipped)
    std::vector<std::string> notes;
    bool found = false;  // false when the child never wrote the file
  };

  explicit ResultFile(const std::string& path);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  void step(const std::string& text);
  void note(const std::string& text);
  void finish(Status status, const std::string& text);

  static Contents read(const std::string& path);

 private:
  void append(const char* word, const std::string& text);

  std::FILE* file;
  std::size_t notes = 0;
};
