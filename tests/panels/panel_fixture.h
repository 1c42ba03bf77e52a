// What the panel tests share: a clean host and both panel services for each
// case, and the services' tables fetched as a module fetches them.
#ifndef TESTS_PANELS_PANEL_FIXTURE_H
#define TESTS_PANELS_PANEL_FIXTURE_H

#include <gtest/gtest.h>

#include <host/globals.h>
#include <host/host.h>
#include <host/panels/classic_service.h>
#include <host/panels/xpanel_service.h>
#include <lwsdk/module.h>
#include <lwsdk/panel.h>
#include <lwsdk/xpanel.h>

namespace host::panels::testing {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host::instance().reset();
    xpanels().reset();
    classic().reset();
    xp = static_cast<LWXPanelFuncs *>(globalLookup(LWXPANELFUNCS_GLOBAL, LWGLOBAL_ACQUIRE));
    pan = static_cast<LWPanelFuncs *>(globalLookup(LWPANELFUNCS_GLOBAL, LWGLOBAL_ACQUIRE));
    ASSERT_NE(xp, nullptr);
    ASSERT_NE(pan, nullptr);
  }
  void TearDown() override {
    globalLookup(LWXPANELFUNCS_GLOBAL, LWGLOBAL_RELEASE);
    globalLookup(LWPANELFUNCS_GLOBAL, LWGLOBAL_RELEASE);
    xpanels().reset();
    classic().reset();
    Host::instance().reset();
  }

  static XPanelService &xpanels() { return XPanelService::instance(); }
  static ClassicPanelService &classic() { return ClassicPanelService::instance(); }

  LWXPanelFuncs *xp = nullptr;
  LWPanelFuncs *pan = nullptr;
};

// A hint word from a number, text or function, as a module writes one.
template <class T>
LWXPanelHint word(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<LWXPanelHint>(value);
  } else {
    return static_cast<LWXPanelHint>(value);
  }
}

}  // namespace host::panels::testing

#endif
