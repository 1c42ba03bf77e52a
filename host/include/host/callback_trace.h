// What the module is told, as it happens: one line per callback the host
// makes into a module instance outside the per-sample path (create, copy,
// load, save, use-items, change-id, init, new-time, cleanup, destroy,
// master events), for a user who wants to see the order the application
// keeps. Main thread only; off unless a stream is set.
#ifndef HOST_CALLBACK_TRACE_H
#define HOST_CALLBACK_TRACE_H

#include <iosfwd>
#include <string>
#include <string_view>

#include <lwsdk/types.h>

namespace host {

class CallbackTrace {
 public:
  // Null stops the trace.
  static void setStream(std::ostream *out);
  static bool on() { return out_ != nullptr; }

  // "callback CALLBACK WHO ARGUMENTS" on the stream, when on.
  static void note(std::string_view callback, std::string_view who,
                   std::string_view arguments = {});

  // "12 -> 15, 13 -> deleted" for a change-id list; "none" for null.
  static std::string pairs(const LWItemID *pairs);
  // "12, 13" for a use-items list; "none" for null, "(empty)" for only 0.
  static std::string items(const LWItemID *items);

 private:
  static std::ostream *out_;
};

}  // namespace host

#endif
