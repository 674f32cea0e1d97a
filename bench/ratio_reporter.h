#pragma once
// A console reporter that keeps each run's time per iteration, so a benchmark program can print the
// ratio of two runs (ours against a reference) after them.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) rates_[run.benchmark_name()] = rate->second;
        }
    }
    double time_of(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }
    // Bytes per second of a run that set its bytes processed; 0 when it did not.
    double rate_of(const std::string& name) const {
        auto it = rates_.find(name);
        return it == rates_.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> rates_;
};

// The main of a program that compares runs: runs the benchmarks the command line names with a
// RatioReporter, then hands the reporter to print_ratios.
template <typename PrintRatios>
int run_benchmarks_with_ratios(int argc, char** argv, PrintRatios print_ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
