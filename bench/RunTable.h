#pragma once
// Keeps the results of a benchmark run as the console shows them, so that a benchmark program can
// print its figures side by side at the end. With repetitions, a case's figure is their median.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace sw::bench {

class RunTable : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double cpuSeconds = 0;   // per iteration
    double realSeconds = 0;  // per iteration
    std::map<std::string, double> counters;
    double counter(const std::string& name) const {
      auto it = counters.find(name);
      return it == counters.end() ? 0 : it->second;
    }
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      Result x;
      const double perSecond = benchmark::GetTimeUnitMultiplier(r.time_unit);
      x.cpuSeconds = r.GetAdjustedCPUTime() / perSecond;
      x.realSeconds = r.GetAdjustedRealTime() / perSecond;
      for (auto& [name, c] : r.counters) x.counters[name] = c.value;
      results_[r.run_name.str()] = x;  // a median comes after its repetitions and replaces them
    }
  }

  bool empty() const { return results_.empty(); }

  // The result of the case of this name, or null when it did not run. The name may leave out what
  // the library appends to it ("/iterations:600", "/min_time:3.000").
  const Result* find(const std::string& name) const {
    auto it = results_.lower_bound(name);
    if (it == results_.end() || it->first.compare(0, name.size(), name) != 0) return nullptr;
    if (it->first.size() > name.size() && it->first[name.size()] != '/') return nullptr;
    return &it->second;
  }

 private:
  std::map<std::string, Result> results_;
};

// The main of a benchmark program that prints figures of its own after the runs: print(table).
template <class Print>
int runWithSummary(int argc, char** argv, Print print) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RunTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  print(table);
  benchmark::Shutdown();
  return 0;
}

}  // namespace sw::bench
