/*
 * Writes one line per module callback to a stream set for the whole process through the static
 * out_. While no stream is set, note does nothing. pairs and items render LWITEM_NULL-terminated
 * id arrays as text for those lines.
 */
#include "host/callback_trace.h"

#include <ostream>

namespace host {

std::ostream *CallbackTrace::out_ = nullptr;

void CallbackTrace::setStream(std::ostream *out) {
  out_ = out;
}

void CallbackTrace::note(std::string_view callback, std::string_view who,
                         std::string_view arguments) {
  if (!out_) return;
  *out_ << "  callback " << callback << ' ' << who;
  if (!arguments.empty()) *out_ << ": " << arguments;
  *out_ << '\n';
}

namespace {

std::string idText(LWItemID id) {
  return std::to_string(id);
}

}  // namespace

std::string CallbackTrace::pairs(const LWItemID *pairs) {
  if (!pairs) return "none";
  std::string text;
  // The list ends at a pair whose first id is LWITEM_NULL, and a null second id means deleted. For
  // example, {5, 7, 9, NULL, NULL} gives "5 -> 7, 9 -> 0 (deleted)".
  for (const LWItemID *pair = pairs; *pair != LWITEM_NULL; pair += 2) {
    if (!text.empty()) text += ", ";
    text += idText(pair[0]) + " -> " + (pair[1] == LWITEM_NULL ? "0 (deleted)" : idText(pair[1]));
  }
  return text.empty() ? "(empty)" : text;
}

std::string CallbackTrace::items(const LWItemID *items) {
  if (!items) return "none";
  std::string text;
  for (const LWItemID *item = items; *item != LWITEM_NULL; ++item) {
    if (!text.empty()) text += ", ";
    text += idText(*item);
  }
  return text.empty() ? "(empty)" : text;
}

}  // namespace host
