#include "host/suggest.h"

#include <algorithm>
#include <cctype>

namespace host {
namespace {

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, replace, swap of neighbours) between two names. Keeps
// three rows of the table, the most a swap looks back.
std::size_t distance(const std::string &a, const std::string &b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::size_t> rows(3 * (m + 1));
  auto row = [&](std::size_t i) { return rows.data() + (i % 3) * (m + 1); };
  for (std::size_t j = 0; j <= m; ++j) row(0)[j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    std::size_t *d = row(i);
    const std::size_t *up = row(i - 1);
    d[0] = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[j] = std::min({up[j] + 1, d[j - 1] + 1, up[j - 1] + cost});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        d[j] = std::min(d[j], row(i - 2)[j - 2] + 1);
      }
    }
  }
  return row(n)[m];
}

}  // namespace

std::string closestName(const std::string &given, const std::vector<std::string> &known) {
  // Names of any length are compared, but a long typed name is not worth the
  // quadratic table.
  if (given.empty() || given.size() > 256) return {};
  const std::size_t allowed = std::max<std::size_t>(2, given.size() / 3);
  std::string best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string &name : known) {
    if (name.empty() || name.size() > 256) continue;
    const std::size_t d = distance(given, name);
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  return best == given ? std::string() : best;
}

std::string didYouMean(const std::string &given, const std::vector<std::string> &known) {
  const std::string best = closestName(given, known);
  return best.empty() ? "" : " (did you mean " + best + "?)";
}

std::string joinNames(const std::vector<std::string> &names) {
  std::string joined;
  for (const std::string &name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

}  // namespace host
