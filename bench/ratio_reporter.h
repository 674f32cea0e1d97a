#pragma once
// A console reporter that keeps each run's time per iteration, so a benchmark program can print the
// ratio of two runs (ours against a reference) after them. With --benchmark_repetitions a name has one
// run per repetition, and the machine is shared: a name stands for the median of its repetitions, not
// for whichever ran last. When only aggregates are reported, the median aggregate is used.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            auto rate = run.counters.find("bytes_per_second");
            if (run.run_type == Run::RT_Iteration) {
                runs_[name].times.push_back(run.GetAdjustedRealTime());
                if (rate != run.counters.end()) runs_[name].rates.push_back(rate->second);
            } else if (run.aggregate_name == "median") {
                medians_[name].times.push_back(run.GetAdjustedRealTime());
                if (rate != run.counters.end()) medians_[name].rates.push_back(rate->second);
            }
        }
    }
    // Time per iteration of a run, the median over its repetitions; 0 when it did not run.
    double time_of(const std::string& name) const { return median_of(name, &Samples::times); }
    // Bytes per second of a run that set its bytes processed (median over repetitions); 0 when it did
    // not.
    double rate_of(const std::string& name) const { return median_of(name, &Samples::rates); }

  private:
    struct Samples {
        std::vector<double> times, rates;
    };

    static double median(std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    }

    double median_of(const std::string& name, std::vector<double> Samples::*field) const {
        if (auto it = runs_.find(name); it != runs_.end() && !(it->second.*field).empty())
            return median(it->second.*field);
        if (auto it = medians_.find(name); it != medians_.end()) return median(it->second.*field);
        return 0.0;
    }

    std::map<std::string, Samples> runs_;    // every repetition of a name
    std::map<std::string, Samples> medians_; // the median aggregates, when only those are reported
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
