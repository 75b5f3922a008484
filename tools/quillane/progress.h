// A progress bar of records on standard error, drawn only when standard error is a terminal: records
// done, of how many when that is known, and the rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quillane::cli {

class ProgressBar {
 public:
  // label says what is being done ("export department"); total 0 means not known (yet).
  ProgressBar(std::string label, std::int32_t total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  static bool Shown();  // standard error is a terminal

  void SetTotal(std::int32_t total) { total_ = total; }
  // The records come from the file at path, which the library reads straight through: the bar shows
  // how much of it has been read, of its size (a pipe has none: the records alone are shown).
  void ReadsFile(const std::string& path);
  // The reader went through the whole file: its descriptor is closed, and the position with it.
  void FileReadToEnd() { fileRead_ = fileSize_; }
  // Draws once the work has taken a moment, then at most ten times a second and when done reaches the
  // total.
  void Update(std::int32_t done);
  // Draws the last figures and ends the bar's line.
  void Finish();

 private:
  void Draw();

  std::string label_;
  std::int32_t total_;
  std::int32_t done_ = 0;
  std::int32_t drawnDone_ = 0;  // the figure the last drawing showed
  long long fileSize_ = 0;       // of the file ReadsFile names, when it is a regular file
  long long fileRead_ = 0;       // the furthest position seen
  unsigned long long fileDevice_ = 0, fileInode_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawn_{};
  bool finished_ = false;
};

// Ends the line of a bar being drawn, so that other text on the terminal starts on a line of its own.
void EndProgressLine();

}  // namespace quillane::cli
