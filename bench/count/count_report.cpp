/*
 * Turns a folder of callgrind dumps into per-unit counts for each case, sets them against the
 * goals of countGoals and, when given, a baseline of the same workload, prints both and writes
 * them as JSON. reportCounts reads every input before it prints anything, then pairs cases by name
 * in figuresOf, prints, and writes the file last. Each unmet figure and each grown case adds one
 * to a failure count that makes the exit status 1.
 */
#include "count_report.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "count_goals.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// The most a count may grow over the baseline before the report fails.
constexpr double kMostGrowth = 0.02;
// Misses grow only by more than this per unit as well: in a case whose
// samples stay in the caches, a change elsewhere that moves the code by a
// cache line adds a miss in a few thousand samples, a large growth of
// nearly nothing.
constexpr double kLeastMissesWeighed = 0.01;

// One case's counts, each divided by its units; a case read from a baseline has only name,
// instructions and misses, with the rest left at zero.
struct Counted {
  std::string name;
  std::int64_t units = 0;
  double instructions = 0.0;  // per unit
  double misses = 0.0;        // simulated last-level misses (instruction and data) per unit
  double own = 0.0;           // instructions in the module's own code per unit
};

struct Counts {
  std::string workload;
  std::vector<Counted> cases;

  // Linear search by exact name, first match, nullptr when absent; readDumps relies on it to
  // refuse a second dump of a case, and reportCounts to find a case in the baseline.
  const Counted *find(const std::string &name) const {
    for (const Counted &c : cases) {
      if (c.name == name) return &c;
    }
    return nullptr;
  }
};

// A file or folder that is not what it should be: one line on stderr.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True when text begins with start; a text shorter than start never matches, and an empty start
// always does.
bool startsWith(const std::string &text, const std::string &start) {
  return text.compare(0, start.size(), start) == 0;
}

// One dump of callgrind's: its part number and, when it is one of
// count_work's, the case it counted.
struct Dump {
  int part = 0;
  std::optional<Counted> counted;
  std::string workload;
};

// Keeps the last part number, request label, event names and summary seen, and sums the module's
// self cost as it goes; only once the whole file is read does the label decide whether the dump is
// count_work's.
Dump readDump(const fs::path &path) {
  std::ifstream in(path);
  if (!in) throw InputError(path.string() + ": cannot be read");
  Dump dump;
  std::string label;
  std::vector<std::string> events;
  std::vector<std::uint64_t> summary;
  // The module's own instructions: the self cost of every function of the
  // module file. A cost line after "calls=" is what the call cost (the
  // callee's, counted where the callee is) and is left out.
  std::map<std::string, std::string> objects;  // "(3)" -> its file, as callgrind shortens them
  // inModule follows the last ob= line; callCost marks that the previous line was calls=, and the
  // next cost line clears it, so only that one line is left out.
  bool inModule = false, callCost = false;
  std::uint64_t own = 0;
  std::string line;
  const std::string request = "desc: Trigger: Client Request: ";
  while (std::getline(in, line)) {
    // A cost line begins with its position, either a number or one starting with +, - or *.
    if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '+' ||
                          line[0] == '-' || line[0] == '*')) {
      if (inModule && !callCost) {
        std::istringstream words(line);
        std::string position;
        std::uint64_t ir = 0;
        // The cost after the position is taken as the instructions; a line that does not parse so
        // adds nothing.
        if (words >> position >> ir) own += ir;
      }
      callCost = false;
    } else if (startsWith(line, "calls=")) {
      callCost = true;
    } else if (startsWith(line, "ob=")) {
      // An ob= line either defines a short id, as "(3) /lib/x.so", or repeats one alone, as "(3)",
      // which the map turns back into its file; an id never defined gives an empty name, never the
      // module's.
      const std::string rest = line.substr(3);
      const auto space = rest.find(' ');
      std::string file = rest;
      if (rest[0] == '(') {
        const std::string id = rest.substr(0, space);
        if (space != std::string::npos) objects[id] = rest.substr(space + 1);
        file = objects[id];
      }
      const std::string name = fs::path(file).filename().string();
      inModule = startsWith(name, "tessaline.");
    } else if (startsWith(line, "part: ")) {
      dump.part = std::atoi(line.c_str() + 6);
    } else if (startsWith(line, request)) {
      label = line.substr(request.size());
    } else if (startsWith(line, "events: ")) {
      std::istringstream words(line.substr(8));
      for (std::string word; words >> word;) events.push_back(word);
    } else if (startsWith(line, "summary: ")) {
      std::istringstream words(line.substr(9));
      for (std::uint64_t value; words >> value;) summary.push_back(value);
    }
  }
  // Such a dump is returned with no counted case, and readDumps skips it.
  if (!startsWith(label, kDumpPrefix)) return dump;  // the dump at exit, or not ours
  std::istringstream words(label.substr(std::string(kDumpPrefix).size()));
  Counted counted;
  // A label such as "count full node/x 8192" gives the workload full, the case node/x and 8192
  // units; zero or negative units are refused, which keeps the divisions below finite.
  if (!(words >> dump.workload >> counted.name >> counted.units) || counted.units <= 0) {
    throw InputError(path.string() +
                     ": expected a dump named \"count WORKLOAD CASE UNITS\", not \"" + label +
                     "\"");
  }
  // Finds the event's column in the events line and returns the summary's figure in the same
  // column; a missing event or a summary of another length is an input error.
  const auto event = [&](const char *name) -> double {
    const auto found = std::find(events.begin(), events.end(), name);
    if (found == events.end() || summary.size() != events.size()) {
      throw InputError(path.string() +
                       ": expected the events Ir, ILmr, DLmr and DLmw with their summary "
                       "(callgrind --cache-sim=yes)");
    }
    return double(summary[std::size_t(found - events.begin())]);
  };
  const double units = double(counted.units);
  counted.instructions = event("Ir") / units;
  counted.misses = (event("ILmr") + event("DLmr") + event("DLmw")) / units;
  counted.own = double(own) / units;
  dump.counted = counted;
  return dump;
}

Counts readDumps(const std::string &folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw InputError(folder + ": no such folder of dumps");
  std::vector<Dump> dumps;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
    if (startsWith(entry.path().filename().string(), "callgrind.out")) {
      dumps.push_back(readDump(entry.path()));
    }
  }
  // Sorted by part number, so the cases keep the order count_work counted them in rather than the
  // folder's.
  std::sort(dumps.begin(), dumps.end(),
            [](const Dump &a, const Dump &b) { return a.part < b.part; });
  Counts counts;
  for (const Dump &dump : dumps) {
    if (!dump.counted) continue;
    // The first counted dump sets the workload; any later one of another workload, or a second
    // dump of a case, stops the report.
    if (counts.workload.empty()) counts.workload = dump.workload;
    if (dump.workload != counts.workload) {
      throw InputError(folder + ": dumps of two workloads (" + counts.workload + ", " +
                       dump.workload + ")");
    }
    if (counts.find(dump.counted->name)) {
      throw InputError(folder + ": two dumps of " + dump.counted->name);
    }
    counts.cases.push_back(*dump.counted);
  }
  if (counts.cases.empty()) {
    throw InputError(folder + ": no dump of count_work (expected callgrind.out.N files)");
  }
  return counts;
}

// The text between the quotes after `key` on the line, or nullopt.
std::optional<std::string> quotedAfter(const std::string &line, const std::string &key) {
  const auto at = line.find("\"" + key + "\": \"");
  if (at == std::string::npos) return std::nullopt;
  // Past the quote, the key and the quote, colon, space and quote after it: for the key case in
  // {"case": "node/x", the match is at 1 and the value starts at 1 + 4 + 5 = 10.
  const auto start = at + key.size() + 5;
  const auto end = line.find('"', start);
  if (end == std::string::npos) return std::nullopt;
  return line.substr(start, end - start);
}

// Like quotedAfter but for an unquoted value, read with strtod; a value it cannot read, such as
// null, gives nullopt. The quote before the key keeps "instructions" from matching inside "module
// instructions".
std::optional<double> numberAfter(const std::string &line, const std::string &key) {
  const auto at = line.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nullopt;
  const char *start = line.c_str() + at + key.size() + 4;
  char *end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  return value;
}

// The cases of a JSON file that writeJson wrote: one case to a line.
Counts readBaseline(const std::string &path) {
  std::ifstream in(path);
  if (!in) throw InputError(path + ": cannot be read");
  Counts counts;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto workload = quotedAfter(line, "workload")) counts.workload = *workload;
    // A case's line starts with its name; a figure's names its case later.
    if (line.find("{\"case\": ") == std::string::npos) continue;
    const auto name = quotedAfter(line, "case");
    if (!name) continue;
    const auto instructions = numberAfter(line, "instructions");
    const auto misses = numberAfter(line, "ll misses");
    if (!instructions || !misses) {
      throw InputError(path + ":" + std::to_string(number) +
                       ": expected \"instructions\" and \"ll misses\" in the case " + *name);
    }
    Counted counted;
    counted.name = *name;
    counted.instructions = *instructions;
    counted.misses = *misses;
    counts.cases.push_back(counted);
  }
  if (counts.workload.empty() || counts.cases.empty()) {
    throw InputError(path + ": not a file of counts (expected \"workload\" and \"cases\")");
  }
  return counts;
}

struct Figure {
  const CountGoal *goal;
  std::optional<double> value;  // none when a side did not run
  // A negative most is always met; otherwise the figure needs a value no greater than most, so one
  // that did not run is not met here.
  bool met() const { return goal->most < 0.0 || (value && *value <= goal->most); }
};

std::string format(const char *pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Escapes only quotes and backslashes; any other character is written as it is.
std::string quoted(const std::string &text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The short commit hash from git, or unknown when git cannot run or prints nothing; the trailing
// line end is stripped.
std::string commit() {
  std::string text = "unknown";
  if (std::FILE *git = popen("git rev-parse --short HEAD 2>/dev/null", "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, git)) {
      text = line;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    pclose(git);
  }
  return text;
}

std::string now() {
  const std::time_t t = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  return text;
}

// Written to a file beside `path` and renamed over it, so that a report that
// fails halfway leaves nothing.
void writeJson(const std::string &path, const Counts &counts, const std::vector<Figure> &figures) {
  std::ostringstream out;
  out << "{\n  \"commit\": " << quoted(commit()) << ",\n  \"measured\": " << quoted(now())
      << ",\n  \"workload\": " << quoted(counts.workload)
      << ",\n  \"cache\": \"I1 32768,8,64; D1 32768,8,64; LL 8388608,16,64\",\n  \"cases\": [\n";
  for (std::size_t i = 0; i < counts.cases.size(); ++i) {
    const Counted &c = counts.cases[i];
    // Each case on a line of its own, the form readBaseline reads back.
    out << "    {\"case\": " << quoted(c.name) << ", \"unit\": " << quoted(unitOf(c.name))
        << ", \"units\": " << c.units << ", \"instructions\": " << format("%.2f", c.instructions)
        << ", \"ll misses\": " << format("%.4f", c.misses)
        << ", \"module instructions\": " << format("%.2f", c.own) << "}"
        << (i + 1 < counts.cases.size() ? ",\n" : "\n");
  }
  out << "  ],\n  \"figures\": [\n";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure &f = figures[i];
    const bool above = f.goal->kind == CountGoal::Kind::Above;
    const bool own = f.goal->kind == CountGoal::Kind::Own;
    // A figure with no goal, or one that did not run, writes met as null rather than true or
    // false.
    const bool goal = f.goal->most >= 0.0;
    out << "    {\"figure\": " << quoted(f.goal->label) << ", \"case\": " << quoted(f.goal->name)
        << ", \"base\": " << quoted(f.goal->base)
        << ", \"value\": " << (f.value ? format("%.4f", *f.value) : "null")
        << ", \"goal\": " << (goal ? format("%g", f.goal->most) : "null") << ", \"unit\": "
        << quoted(above ? "instructions above"
                  : own ? "instructions"
                        : "x")
        << ", \"met\": "
        << (!goal || !f.value ? "null"
            : f.met()         ? "true"
                              : "false")
        << "}" << (i + 1 < figures.size() ? ",\n" : "\n");
  }
  out << "  ]\n}\n";
  const fs::path target(path);
  if (target.has_parent_path()) {
    std::error_code ignored;
    fs::create_directories(target.parent_path(), ignored);
  }
  const std::string temporary = path + ".part";
  std::ofstream file(temporary);
  file << out.str();
  file.close();
  if (!file) {
    std::remove(temporary.c_str());
    throw InputError(path + ": cannot be written");
  }
  std::error_code error;
  fs::rename(temporary, target, error);
  if (error) {
    std::remove(temporary.c_str());
    throw InputError(path + ": cannot be written (" + error.message() + ")");
  }
}

// The figures counted the same way as their goals say: the
// one per-unit count of instructions against the other.
std::vector<Figure> figuresOf(const Counts &counts, const std::vector<CountGoal> &goals) {
  // Own needs only its case; Ratio and Above need both, and with one missing the figure stays
  // without a value. From 1030 and 1000 instructions per unit, Ratio gives 1.03 and Above gives
  // 30.
  std::vector<Figure> figures;
  for (const CountGoal &goal : goals) {
    const Counted *a = counts.find(goal.name), *b = counts.find(goal.base);
    // Neither side counted: a run of some cases only (--only).
    if (!a && !b) continue;
    Figure figure{&goal, std::nullopt};
    if (a && goal.kind == CountGoal::Kind::Own) {
      figure.value = a->own;
    } else if (a && b) {
      figure.value = goal.kind == CountGoal::Kind::Above ? a->instructions - b->instructions
                                                         : a->instructions / b->instructions;
    }
    figures.push_back(figure);
  }
  return figures;
}

// Whether a count grew by more than the baseline allows: by more than 2 %,
// and by more than `least` per unit.
bool grew(double now, double then, double least) {
  // Growth must pass both 2 % of the old count and least: with then 1000 and now 1021, 21 >
  // max(20, 0) grows; with misses going from 0.1 to 0.105, 0.005 is below max(0.002, 0.01) and
  // does not.
  return now - then > std::max(kMostGrowth * then, least);
}

}  // namespace

int reportCounts(const std::string &dumps, const std::string &json, const std::string &baseline) {
  try {
    const Counts counts = readDumps(dumps);
    std::optional<Counts> before;
    if (!baseline.empty()) before = readBaseline(baseline);
    const std::vector<CountGoal> goals = countGoals();
    const std::vector<Figure> figures = figuresOf(counts, goals);

    // A baseline of another workload is read but not compared, since the counts of workloads
    // differ; the note after the table says so.
    const bool compared = before && before->workload == counts.workload;
    int failed = 0;
    std::printf(
        "\n== counts (callgrind, workload %s): instructions and simulated last-level\n"
        "   cache misses per unit%s\n",
        counts.workload.c_str(), compared ? ", each against the baseline (fails above +2 %)" : "");
    std::printf("%-40s %-6s %12s %8s %10s  %s\n", "case", "unit", "instructions", "module",
                "LL misses", compared ? "vs baseline" : "");
    for (const Counted &c : counts.cases) {
      std::string against;
      if (compared) {
        if (const Counted *then = before->find(c.name)) {
          // Either instructions or misses growing marks the case, and the case adds one to failed
          // however many of the two grew.
          const bool grown = grew(c.instructions, then->instructions, 0.0) ||
                             grew(c.misses, then->misses, kLeastMissesWeighed);
          failed += grown;
          // Shown as percentages against the baseline: 1010 against 1000 is +1.00 % Ir; a baseline
          // of no misses shows +0.00 % LL.
          against = format("%+.2f %%", 100.0 * (c.instructions / then->instructions - 1.0)) +
                    format(" Ir, %+.2f %% LL",
                           then->misses > 0.0 ? 100.0 * (c.misses / then->misses - 1.0) : 0.0) +
                    (grown ? "  GREW" : "");
        } else {
          against = "(not in the baseline)";
        }
      }
      std::printf("%-40s %-6s %12.2f %8.2f %10.4f  %s\n", c.name.c_str(), unitOf(c.name),
                  c.instructions, c.own, c.misses, against.c_str());
    }
    if (before && !compared) {
      std::printf("(the baseline %s holds the workload %s: growth not checked)\n", baseline.c_str(),
                  before->workload.c_str());
    }

    std::printf(
        "\n== summary: every count against its goal (ratios are instructions per unit\n"
        "   of one case over another; \"above\" is the difference per unit; the\n"
        "   module's own instructions are those of the module file's code alone)\n");
    std::printf("%-74s %10s %10s  %s\n", "figure", "measured", "goal", "");
    for (const Figure &f : figures) {
      const bool above = f.goal->kind == CountGoal::Kind::Above;
      const bool own = f.goal->kind == CountGoal::Kind::Own;
      const bool goal = f.goal->most >= 0.0;
      const std::string label = f.goal->label + (above ? " (instructions above)" : "");
      const std::string value = f.value ? format(above || own ? "%.1f" : "%.3f", *f.value) : "n/a";
      const std::string most = goal ? "<= " + format("%g", f.goal->most) : "-";
      const char *status = !f.value ? "not run" : !goal ? "" : f.met() ? "met" : "NOT MET";
      // Only a figure with a value can fail, so cases left out with --only fail nothing.
      failed += f.value && !f.met();
      std::printf("%-74s %10s %10s  %s\n", label.c_str(), value.c_str(), most.c_str(), status);
    }
    // The JSON is written even when a goal failed, so the exit status of 1 comes after the file.
    writeJson(json, counts, figures);
    std::printf("(written to %s)\n", json.c_str());
    std::fflush(stdout);
    if (failed > 0) {
      std::fprintf(stderr, "count_work: %d count%s over %s goal or grown over the baseline\n",
                   failed, failed == 1 ? "" : "s", failed == 1 ? "its" : "their");
      return 1;
    }
    return 0;
  } catch (const InputError &error) {
    std::fprintf(stderr, "count_work: %s\n", error.what());
    return 1;
  }
}

}  // namespace bench
