/*
 * Reasoning builds a boolean result step by step, keeping a readable claim for each step in call
 * order. fact sets the value, combine and invert fold later steps into it, and note only records a
 * claim. settle compares the result with the module's own answer and fills the Verdict. On a
 * mismatch, unexplained names the conflict and lists the claims.
 */
#include "host/explain/reasoning.h"

#include <utility>

namespace host::explain {

// The value is replaced, not combined, so any earlier value is lost. Callers begin a chain of
// reasoning with it.
void Reasoning::fact(std::string claim, bool value) {
  value_ = value;
  claims_.push_back(std::move(claim));
}

void Reasoning::combine(Operation operation, std::string claim, bool input) {
  switch (operation) {
    case Operation::And:
      value_ = value_ && input;
      break;
    case Operation::Or:
      value_ = value_ || input;
      break;
    case Operation::Xor:
      // On booleans XOR is inequality: true != true gives false.
      value_ = value_ != input;
      break;
  }
  claims_.push_back(std::move(claim));
}

void Reasoning::invert(std::string claim, bool invert) {
  if (invert) value_ = !value_;
  claims_.push_back(std::move(claim));
}

void Reasoning::note(std::string claim) {
  claims_.push_back(std::move(claim));
}

std::string unexplained(bool moduleSays, const std::vector<std::string> &claims, const char *yes,
                        const char *no) {
  // With moduleSays true, yes "yes", no "no" and claims {"a", "b"}, the text reads: the module
  // says yes; no reason could be worked out: its claims give no (a; b).
  std::string text = std::string("the module says ") + (moduleSays ? yes : no) +
                     "; no reason could be worked out: its claims give " + (moduleSays ? no : yes) +
                     " (";
  for (std::size_t i = 0; i < claims.size(); ++i) text += (i ? "; " : "") + claims[i];
  return text + ")";
}

void settle(Verdict &verdict, const Reasoning &reasoning, const std::string &words) {
  verdict.claims = reasoning.claims();
  // The prepared words become the reason only when the claims reproduce the module's answer.
  // Otherwise the reason states the conflict.
  verdict.explained = reasoning.value() == verdict.selected;
  verdict.reason = verdict.explained ? words : unexplained(verdict.selected, verdict.claims);
}

}  // namespace host::explain
