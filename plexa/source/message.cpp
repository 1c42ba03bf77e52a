/*
 * Each LWMessage call forwards to the host's message functions when that global is available.
 * Without it, the call does nothing, and the question dialogs return 0. moduleMessage hands out
 * one instance per module, made on the first createModuleMessage call.
 */
#include "plexa/message.h"

#include <memory>

namespace plexa {

void LWMessage::info(const char *line1, const char *line2) const {
  if (auto *f = globalPtr()) f->info(line1, line2);
}
void LWMessage::error(const char *line1, const char *line2) const {
  if (auto *f = globalPtr()) f->error(line1, line2);
}
void LWMessage::warning(const char *line1, const char *line2) const {
  if (auto *f = globalPtr()) f->warning(line1, line2);
}
int LWMessage::okCancel(const char *title, const char *line1, const char *line2) const {
  auto *f = globalPtr();
  // Returns 0 when there are no host functions, so a caller cannot tell that case from the answer
  // the host gives as 0.
  return f ? f->okCancel(title, line1, line2) : 0;
}
int LWMessage::yesNo(const char *title, const char *line1, const char *line2) const {
  auto *f = globalPtr();
  return f ? f->yesNo(title, line1, line2) : 0;
}
int LWMessage::yesNoCancel(const char *title, const char *line1, const char *line2) const {
  auto *f = globalPtr();
  return f ? f->yesNoCan(title, line1, line2) : 0;
}

namespace {
// Destroyed when the module unloads, which gives the global back.
std::unique_ptr<LWMessage> &moduleMessageHolder() {
  static std::unique_ptr<LWMessage> holder;
  return holder;
}
}  // namespace

LWMessage *moduleMessage() {
  return moduleMessageHolder().get();
}

void createModuleMessage() {
  auto &holder = moduleMessageHolder();
  // Later calls keep the existing instance, so pointers already taken from moduleMessage stay
  // valid until the module unloads.
  if (!holder) holder = std::make_unique<LWMessage>();
}

}  // namespace plexa
