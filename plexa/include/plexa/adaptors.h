/*
 * Builds, for each handler class T, the plain callbacks that the host's server activations and
 * instance records call. An activation checks the host's version, then adaptor::activate keeps the
 * global lookup, makes the message object and reads the host's identity before filling the host's
 * record with the static functions of Instance, Item, Render and the kind's own adaptor. Each
 * callback turns the host's LWInstance back into T through self and runs its virtual operation
 * inside guarded, which reports a failure through the message object, or guardedError, which hands
 * back a kept error text. The pointer that create returns is the one that every later callback
 * receives, until destroy deletes it.
 */
#ifndef PLEXA_ADAPTORS_H
#define PLEXA_ADAPTORS_H

// The plain functions handed to the host for each handler class. Each one
// turns the host's instance pointer back into the class and forwards to a
// virtual operation; none lets a failure reach the host.

#include <type_traits>

#include <lwsdk/handler.h>
#include <lwsdk/module.h>

#include "plexa/barrier.h"
#include "plexa/exception.h"
#include "plexa/handlers.h"
#include "plexa/host_words.h"
#include "plexa/message.h"
#include "plexa/xpanel_interface.h"

namespace plexa {

namespace where {
// Headings passed as `where` to guarded or activate; each names the callback whose failure it
// reports, as the first line of the message.
constexpr const char *kDestroy = "An exception occured in Instance::Destroy():";
constexpr const char *kUseItems = "An exception occured in Item::UseItems():";
constexpr const char *kChangeID = "An exception occured in Item::ChangeID():";
constexpr const char *kCleanup = "An exception occured in Render::Cleanup():";
constexpr const char *kNodeEvaluate = "An exception occured in NodeHandler::evaluate():";
constexpr const char *kNodePreview = "An exception occured in NodeHandler::customPreview():";
constexpr const char *kMasterEvent = "An exception occured in MasterAdaptor::Event():";
constexpr const char *kMasterFlags = "An exception occured in MasterAdaptor::Flags():";
constexpr const char *kShaderEvaluate = "An exception occured in ShaderHandler::Evaluate():";
constexpr const char *kShaderFlags = "An exception occured in ShaderHandler::Flags():";
constexpr const char *kNodeActivate = "An exception occured in NodeHandler::Activate():";
constexpr const char *kMasterActivate = "An exception occured in MasterAdaptor::Activate():";
constexpr const char *kShaderActivate = "An exception occured in ShaderAdaptor::Activate():";
constexpr const char *kInterface = "An exception occured in Xpanel::Interface():";
constexpr const char *kGeneric = "An exception occured in LayoutGeneric::Activate():";
}  // namespace where

namespace adaptor {

// Exact only because create gave the host a T* as the instance, so casting the void pointer back
// yields the same T.
template <class T>
T *self(LWInstance instance) {
  return static_cast<T *>(instance);
}

// The steps every activation shares once the version is accepted: keep the
// lookup, make the module's message object, read the host's identity, then
// `fill`, whose result is the activation's. A failure is reported under
// `where` and answers AFUNC_BADAPP.
template <class Fill>
int activate(GlobalFunc *global, const char *where, Fill &&fill) noexcept {
  // Runs before the try; the three steps inside it run in this order, and a failure in any of them
  // skips `fill`.
  setHostLookup(global);
  try {
    createModuleMessage();
    readHostWords();
    return fill();
  } catch (const std::exception &e) {
    reportFailure(where, e.what());
  } catch (...) {
    reportFailure(where, kUnknownFailure);
  }
  // Reached only after one of the catches has reported the failure.
  return AFUNC_BADAPP;
}

template <class Record>
Record &local(void *pointer) {
  // Thrown inside activate's try, so a missing record is reported and the activation answers
  // AFUNC_BADAPP.
  if (!pointer) throw exception("The host passed no handler record.");
  return *static_cast<Record *>(pointer);
}

template <class T>
struct Instance {
  static LWInstance create(void *priv, void *context, LWError *error) noexcept {
    try {
      // A failed allocation or constructor lands in the catches below, which fill `error` and
      // return null.
      T *instance = new T(priv, context);
      // Records the same pointer that is returned to the host, so calls back into the host name
      // this instance.
      instance->setHostInstance(instance);
      if constexpr (std::is_base_of_v<NodeHandler, T>) {
        // Input events come back with the host's instance pointer and are
        // read as the NodeHandler part: the two must be one address.
        if (static_cast<void *>(static_cast<NodeHandler *>(instance)) != instance) {
          // Deleted before the throw, so a rejected node is not left behind; its text goes to
          // `error` like any other failure.
          delete instance;
          throw exception("A node class must have NodeHandler as its first base.");
        }
      }
      return instance;
    } catch (const std::exception &e) {
      // With no error slot the text is dropped and only the null result shows the failure.
      if (error) *error = keepErrorText(e.what());
    } catch (...) {
      if (error) *error = keepErrorText(kUnknownFailure);
    }
    return nullptr;
  }
  static void destroy(LWInstance instance) noexcept {
    guarded(where::kDestroy, [&] { delete self<T>(instance); });
  }
  static LWError copy(LWInstance to, LWInstance from) noexcept {
    return guardedError([&]() -> LWError {
      *self<T>(to) = *self<T>(from);
      return nullptr;
    });
  }
  static LWError load(LWInstance instance, const LWLoadState *state) noexcept {
    return guardedError([&] {
      LoadState wrapper(state);
      // Reaches Load through the Storeable base, which InstanceHandler holds virtually; the
      // wrapper exists only for this call.
      return static_cast<Storeable &>(*self<T>(instance)).Load(wrapper);
    });
  }
  static LWError save(LWInstance instance, const LWSaveState *state) noexcept {
    return guardedError([&] {
      SaveState wrapper(state);
      return static_cast<Storeable &>(*self<T>(instance)).Save(wrapper);
    });
  }
  static const char *describe(LWInstance instance) noexcept {
    // On a failure the kept error text is returned, so the host shows it as the description line.
    return guardedError([&] { return self<T>(instance)->DescLn(); });
  }
  static void fill(LWInstanceFuncs *table) {
    if (!table) return;
    // Tables filled here leave `priv` null: the create callback ignores it and builds T from the
    // creation arguments.
    table->priv = nullptr;
    table->create = create;
    table->destroy = destroy;
    table->copy = copy;
    table->load = load;
    table->save = save;
    table->descln = describe;
  }
};

template <class T>
struct Item {
  static const LWItemID *useItems(LWInstance instance) noexcept {
    // Stays null when UseItems fails, so the host then sees no item list.
    const LWItemID *ids = nullptr;
    guarded(where::kUseItems, [&] { ids = self<T>(instance)->UseItems(); });
    return ids;
  }
  static void changeID(LWInstance instance, const LWItemID *pairs) noexcept {
    guarded(where::kChangeID, [&] { self<T>(instance)->ChangeID(pairs); });
  }
  // The modelling program has no scene items to track.
  static void fill(LWItemFuncs *table) {
    if (!table || isModeler()) return;
    table->useItems = useItems;
    table->changeID = changeID;
  }
};

template <class T>
struct Render {
  static LWError init(LWInstance instance, int mode) noexcept {
    return guardedError([&] { return self<T>(instance)->Init(mode); });
  }
  static void cleanup(LWInstance instance) noexcept {
    guarded(where::kCleanup, [&] { self<T>(instance)->Cleanup(); });
  }
  static LWError newTime(LWInstance instance, LWFrame frame, LWTime time) noexcept {
    return guardedError([&] { return self<T>(instance)->NewTime(frame, time); });
  }
  static void fill(LWRenderFuncs *table) {
    if (!table) return;
    table->init = init;
    table->cleanup = cleanup;
    table->newTime = newTime;
  }
};

}  // namespace adaptor

// "NodeHandler" activation and callbacks for node class T.
template <class T>
struct NodeAdaptor {
  static int activate(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    // Nodes need the exact version; shaders accept a range and panels any version from a minimum.
    if (version != LWNODE_VERSION) return AFUNC_BADVERSION;
    return adaptor::activate(global, where::kNodeActivate, [&]() -> int {
      // Each record is filled only after the version and the shared activation steps have passed.
      auto &handler = adaptor::local<LWNodeHandler>(local);
      adaptor::Instance<T>::fill(handler.inst);
      adaptor::Item<T>::fill(handler.item);
      adaptor::Render<T>::fill(handler.rend);
      handler.evaluate = evaluate;
      handler.customPreview = customPreview;
      return AFUNC_OK;
    });
  }
  static void evaluate(LWInstance instance, LWNodalAccess *access, NodeOutputID output,
                       NodeValue value) noexcept {
    guarded(where::kNodeEvaluate,
            [&] { adaptor::self<T>(instance)->Evaluate(access, output, value); });
  }
  static void customPreview(LWInstance instance, int width, int height) noexcept {
    guarded(where::kNodePreview, [&] { adaptor::self<T>(instance)->customPreview(width, height); });
  }
};

// "MasterHandler" activation and callbacks for master class T.
template <class T>
struct MasterAdaptor {
  static int activate(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    if (version != LWMASTER_VERSION) return AFUNC_BADVERSION;
    return adaptor::activate(global, where::kMasterActivate, [&]() -> int {
      auto &handler = adaptor::local<LWMasterHandler>(local);
      adaptor::Instance<T>::fill(handler.inst);
      adaptor::Item<T>::fill(handler.item);
      // Masters are always registered as scene masters.
      handler.type = LWMAST_SCENE;
      handler.event = event;
      handler.flags = flags;
      return AFUNC_OK;
    });
  }
  static double event(LWInstance instance, const LWMasterAccess *access) noexcept {
    // A failed Event answers 0.0 and a failed Flags answers 0, the same values as the base class
    // defaults.
    double result = 0.0;
    guarded(where::kMasterEvent, [&] { result = adaptor::self<T>(instance)->Event(access); });
    return result;
  }
  static unsigned int flags(LWInstance instance) noexcept {
    unsigned int result = 0;
    guarded(where::kMasterFlags, [&] { result = adaptor::self<T>(instance)->Flags(); });
    return result;
  }
};

// "ShaderHandler" activation and callbacks for shader class T.
template <class T>
struct ShaderAdaptor {
  static int activate(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    // Accepts any shader version from LWSHADER_VERSION_MIN through LWSHADER_VERSION_MAX inclusive.
    if (version < LWSHADER_VERSION_MIN || version > LWSHADER_VERSION_MAX) return AFUNC_BADVERSION;
    return adaptor::activate(global, where::kShaderActivate, [&]() -> int {
      auto &handler = adaptor::local<LWShaderHandler>(local);
      adaptor::Instance<T>::fill(handler.inst);
      adaptor::Item<T>::fill(handler.item);
      adaptor::Render<T>::fill(handler.rend);
      handler.evaluate = evaluate;
      handler.flags = flags;
      return AFUNC_OK;
    });
  }
  static void evaluate(LWInstance instance, LWShaderAccess *access) noexcept {
    guarded(where::kShaderEvaluate, [&] { adaptor::self<T>(instance)->Evaluate(access); });
  }
  static unsigned int flags(LWInstance instance) noexcept {
    unsigned int result = 0;
    guarded(where::kShaderFlags, [&] { result = adaptor::self<T>(instance)->Flags(); });
    return result;
  }
};

// "NodeInterface", "MasterInterface" and "ShaderInterface" activation for a
// class T with a panel: asks the instance for its panel.
template <class T>
struct InterfaceAdaptor {
  static int activate(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    if (version < LWINTERFACE_VERSION_MIN) return AFUNC_BADVERSION;
    return adaptor::activate(global, where::kInterface, [&]() -> int {
      // A null record is accepted without touching any instance.
      if (!local) return AFUNC_OK;
      auto *record = static_cast<LWInterface *>(local);
      // `record->inst` is the pointer that create returned, so self gives T, which then converts
      // to its XPanelInterface base.
      XPanelInterface &panel = *adaptor::self<T>(record->inst);
      // The panel's own result becomes the activation's result.
      return panel.Interface(version, record, serverData);
    });
  }
};

// "LayoutGeneric" activation: runs command class T once.
template <class T>
struct LayoutGenericAdaptor {
  // No version check here; the command is built from the host's record for this activation only
  // and goes when the lambda returns.
  static int activate(int version, GlobalFunc *global, void *local, void *serverData) noexcept {
    return adaptor::activate(global, where::kGeneric, [&]() -> int {
      T command(static_cast<LWLayoutGeneric *>(local));
      // Activate's result is not passed on: without a failure the activation answers AFUNC_OK.
      command.Activate();
      return AFUNC_OK;
    });
  }
};

}  // namespace plexa

#endif
