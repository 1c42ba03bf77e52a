/*
 * Wraps one master instance made through the first loaded module's master handler, for tests. The
 * constructor activates the handler class so the module fills `handler_` and, through its
 * pointers, `inst_` and `item_`, then creates an instance. The destructor destroys it only if
 * creation succeeded. `event` and `flags` forward to the handler. `save` and `load` pass data
 * through the host's block state objects. `panel` activates the interface class against the live
 * instance on every call.
 */
#ifndef TESTS_OVERRIDE_MASTER_H
#define TESTS_OVERRIDE_MASTER_H

#include <string>

#include <gtest/gtest.h>
#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>
#include <host/host.h>
#include <host/panels/xpanel_service.h>
#include <lwsdk/handler.h>
#include <lwsdk/shading.h>

// One master made by the host through the module's tables.
class Master {
 public:
  Master() {
    const auto &module = *host::Host::instance().modules().front();
    // EXPECT rather than ASSERT, so construction carries on after a failed activation; a null
    // `instance_` is then skipped by the destructor.
    EXPECT_EQ(module.activate(LWMASTER_HCLASS, "veskTessaline", 4, &handler_), AFUNC_OK);
    LWError error = nullptr;
    instance_ = inst_.create(nullptr, nullptr, &error);
    EXPECT_NE(instance_, nullptr) << (error ? error : "");
  }
  ~Master() {
    if (instance_) inst_.destroy(instance_);
  }
  double event(int code) {
    // Only the event code is set; the access's second field is left null.
    LWMasterAccess access{code, nullptr};
    return handler_.event(instance_, &access);
  }
  unsigned int flags() { return handler_.flags(instance_); }
  std::string save(host::blocks::Encoding encoding = host::blocks::Encoding::Text) {
    host::blocks::SaveState state(encoding);
    // A null LWError from the module's save means success; `finish` then encodes the recorded
    // blocks into `bytes`.
    EXPECT_EQ(inst_.save(instance_, state.record()), nullptr);
    std::string bytes;
    EXPECT_TRUE(state.finish(bytes));
    return bytes;
  }
  LWError load(const std::string &bytes) {
    host::blocks::LoadState state(bytes, "master");
    return inst_.load(instance_, state.record());
  }
  host::panels::XPanel &panel() {
    // The panel field starts null and is filled by the interface activation below.
    LWInterface local{instance_, nullptr};
    const auto &module = *host::Host::instance().modules().front();
    EXPECT_EQ(module.activate(LWMASTER_ICLASS, "veskTessaline", 5, &local), AFUNC_OK);
    return host::panels::XPanelService::instance().panel(local.panel);
  }
  LWInstance instance() const { return instance_; }

 private:
  LWInstanceFuncs inst_{};
  LWItemFuncs item_{};
  // Holds pointers to this object's own `inst_` and `item_`, so activation writes the module's
  // callbacks into them in place.
  LWMasterHandler handler_{&inst_, &item_, 0, nullptr, nullptr};
  LWInstance instance_ = nullptr;
};

#endif
