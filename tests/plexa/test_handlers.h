/*
 * Test handlers for the plexa adaptors. Each overridden operation first calls run, which stores
 * the operation's name in lastRan and throws plexa::exception when failIn holds that name, so a
 * test can make any single step fail and then see which step ran last. Probe adds the shared
 * recording, copying and panel behaviour on top of any handler base. TestNode, TestMaster and
 * TestShader add their kind's own calls, most of which forward to the base once recorded.
 * TestCommand records "generic" and, when local_ is set, evaluates "Probe" through it.
 */
#ifndef TESTS_PLEXA_TEST_HANDLERS_H
#define TESTS_PLEXA_TEST_HANDLERS_H

// Handler classes that exist only to drive the adaptors: each operation
// records that it ran and throws when a test asks it to.

#include <string>

#include "plexa/exception.h"
#include "plexa/handlers.h"
#include "plexa/xpanel_interface.h"

namespace testing_handlers {

// The operation that throws next ("" for none), and the last one that ran.
inline std::string failIn;
inline std::string lastRan;

// lastRan is written before the check, so an operation that throws still shows as the last one
// that ran.
inline void run(const char *operation) {
  lastRan = operation;
  if (failIn == operation) throw plexa::exception(std::string("failed in ") + operation);
}

// Behaviour shared by every test handler; mixed into each kind.
template <class Base>
class Probe : public Base, public plexa::XPanelInterface {
 public:
  Probe(void *priv, void *context) : Base(priv, context) {
    run("create");
    this->description_ = "probe";
  }
  // "copy" is recorded before anything is assigned, so when failIn is "copy" the target keeps both
  // its base state and its setting.
  Probe &operator=(const Probe &other) {
    run("copy");
    Base::operator=(other);
    setting = other.setting;
    return *this;
  }

  // The comma operator calls run for its record and possible throw, then returns nullptr as "no
  // error".
  LWError Load(plexa::LoadState &) override { return run("load"), nullptr; }
  LWError Save(plexa::SaveState &) override { return run("save"), nullptr; }
  const char *DescLn() override { return run("descln"), Base::DescLn(); }
  const LWItemID *UseItems() override { return run("useItems"), Base::UseItems(); }
  void ChangeID(const LWItemID *pairs) override { run("changeID"), Base::ChangeID(pairs); }
  // The panel id handed back is this handler itself, so a test can tell which handler's panel the
  // adaptor received; the result is always 0.
  int Interface(int, LWInterface *local, void *) override {
    run("interface");
    local->panel = reinterpret_cast<LWXPanelID>(this);
    return 0;
  }

  // Lets a test call trackItem on an item from outside the handler.
  void track(plexa::LWItem &item) { this->trackItem(item); }
  int setting = 0;
};

class TestNode : public Probe<plexa::NodeHandler> {
 public:
  using Probe::Probe;
  LWError Init(int mode) override { return run("init"), NodeHandler::Init(mode); }
  void Cleanup() override { run("cleanup"); }
  LWError NewTime(LWFrame f, LWTime t) override {
    return run("newTime"), NodeHandler::NewTime(f, t);
  }
  void Evaluate(LWNodalAccess *, NodeOutputID, NodeValue) override { run("evaluate"); }
  void customPreview(int, int) override { run("customPreview"); }
};

class TestMaster : public Probe<plexa::MasterHandler> {
 public:
  using Probe::Probe;
  // The fixed results 1.5 and 7 let a test check that the adaptor passes the handler's return
  // values through unchanged.
  double Event(const LWMasterAccess *) override { return run("event"), 1.5; }
  unsigned int Flags() override { return run("flags"), 7u; }
};

class TestShader : public Probe<plexa::ShaderHandler> {
 public:
  using Probe::Probe;
  LWError Init(int mode) override { return run("init"), ShaderHandler::Init(mode); }
  void Cleanup() override { run("cleanup"); }
  LWError NewTime(LWFrame f, LWTime t) override {
    return run("newTime"), ShaderHandler::NewTime(f, t);
  }
  void Evaluate(LWShaderAccess *) override { run("evaluate"); }
  unsigned int Flags() override { return run("flags"), 9u; }
};

class TestCommand : public plexa::LayoutGenericHandler {
 public:
  using LayoutGenericHandler::LayoutGenericHandler;
  int Activate() override {
    run("generic");
    // Without local_ nothing is evaluated and 0 is returned.
    return local_ ? local_->evaluate(local_->data, "Probe") : 0;
  }
};

}  // namespace testing_handlers

#endif
