// The load of the machine a benchmark ran on. Its ratios move with the load of a shared machine (other
// processes take the cores, the caches and the disk from both sides, and unevenly), so every run says
// what the load was when it started and when it ended, and whether the machine was at rest.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// At rest: the one-minute load at most this at the start and at the end of a run. The benchmark's own
// process counts one; this leaves about one other busy process beside it.
inline constexpr double kAtRestLoad = 2.0;

// The 1-, 5- and 15-minute load averages as /proc/loadavg gives them.
struct Load {
  double oneMinute = -1;
  std::string text = "unknown";
};

inline Load currentLoad() {
  Load load;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    double one, five, fifteen;
    if (std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen) == 3) {
      char text[64];
      std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
      load = {one, text};
    }
    std::fclose(file);
  }
  return load;
}

// Prints the load when made, and on finish the load then and the verdict.
class LoadWatch {
 public:
  LoadWatch() : start_(currentLoad()) { std::printf("load at start %s (1, 5, 15 minutes)\n", start_.text.c_str()); }
  void finish() const {
    const Load end = currentLoad();
    const bool known = start_.oneMinute >= 0 && end.oneMinute >= 0;
    const bool atRest = known && start_.oneMinute <= kAtRestLoad && end.oneMinute <= kAtRestLoad;
    std::printf("load at end %s; the machine was %s (at rest: a one-minute load of at most %.1f at start and end)\n",
                end.text.c_str(), !known ? "of unknown load" : atRest ? "at rest" : "NOT at rest", kAtRestLoad);
  }

 private:
  Load start_;
};

}  // namespace bench
