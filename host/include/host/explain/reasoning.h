// A yes/no that the explain report works out from claims: facts the host
// found in the scene and in a node's saved settings, combined as the node
// combines them. A reason is printed only when this gives the module's own
// answer; otherwise the report says that no reason could be worked out.
#ifndef HOST_EXPLAIN_REASONING_H
#define HOST_EXPLAIN_REASONING_H

#include <string>
#include <vector>

#include "host/explain/report.h"

namespace host::explain {

class Reasoning {
 public:
  enum class Operation { And, Or, Xor };

  // A fact that sets the answer so far: "surface name \"A\" matches \"a*\"".
  void fact(std::string claim, bool value);
  // A fact that combines the answer so far with `input`.
  void combine(Operation operation, std::string claim, bool input);
  // A fact that turns the answer round when `invert`.
  void invert(std::string claim, bool invert);
  // A fact that does not change the answer (a count, a threshold shown).
  void note(std::string claim);

  bool value() const { return value_; }
  const std::vector<std::string> &claims() const { return claims_; }

 private:
  bool value_ = false;
  std::vector<std::string> claims_;
};

// "the module says yes; no reason could be worked out: its claims give no
// (claim; claim)". `yes` and `no` name the two answers ("admitted",
// "excluded" for a light).
std::string unexplained(bool moduleSays, const std::vector<std::string> &claims,
                        const char *yes = "yes", const char *no = "no");

// Fills the verdict's claims, `explained` and `reason`: `words` (the claims
// as a sentence) when the reasoning gives the verdict's `selected`, else
// unexplained().
void settle(Verdict &verdict, const Reasoning &reasoning, const std::string &words);

}  // namespace host::explain

#endif
