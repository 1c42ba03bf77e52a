#ifndef TESSALINE_OVERRIDE_GLOBAL_SHADER_MASTER_H
#define TESSALINE_OVERRIDE_GLOBAL_SHADER_MASTER_H

// The override's scene-level master handler.

#include <deque>
#include <vector>

#include <lwsdk/shading.h>

#include "plexa/handlers.h"
#include "plexa/popup.h"
#include "presets/preset_handler.h"
#include "presets/simple_preset.h"
#include "service/shading_global.h"

namespace tessaline {

// The scene-level handler of the override: the user's settings, their
// saving and loading, the panel, and the render notifications that switch
// the surfaces' own graphs off for the length of a render.
class GlobalShaderMaster final : public plexa::XPanelMasterHandler, public PresetHandler {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskTessaline", "vesk tessaline"};

  GlobalShaderMaster(void *priv, void *context);
  ~GlobalShaderMaster() override;
  GlobalShaderMaster &operator=(const GlobalShaderMaster &other);

  double Event(const LWMasterAccess *access) override;
  unsigned int Flags() override { return LWMASTF_RECEIVE_NOTIFICATIONS; }
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;
  // The scene's global light group, saved with the master, refers to lights
  // by id: the application's renumbering reaches it through these.
  const LWItemID *UseItems() override;
  void ChangeID(const LWItemID *pairs) override;
  // A pick in one of the panel's command menus.
  void PopupCommand(std::uint32_t controlId, int index);

  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  void ButtonClick(std::uint32_t controlId) override;
  void Draw(std::uint32_t controlId, plexa::DrawContext &context) override;
  int Interface(int version, LWInterface *local, void *serverData) override;

  // A preset holds the same blocks as the scene.
  LWError LoadPreset(plexa::LoadState &state) override { return Load(state); }
  void SavePreset(plexa::SaveState &state) override { Save(state); }

  bool disableSurfaceNodes() const { return disableSurfaceNodes_; }
  const std::deque<LWSurfaceID> &disabledSurfaces() const { return disabledSurfaces_; }

 private:
  // The "Scene Editing" menu: its picks come back to the master.
  class SceneEditingMenu : public plexa::PopUpCallback {
   public:
    explicit SceneEditingMenu(GlobalShaderMaster &master) : master_(master) {}
    int count() override { return 2; }
    const char *name(int index) override;
    void command(std::uint32_t controlId, int index) override {
      master_.PopupCommand(controlId, index);
    }

   private:
    GlobalShaderMaster &master_;
  };

  veskNodalShadingFuncs &service() const;
  void switchSurfaceGraphsOff();
  void restoreSurfaceGraphs();

  plexa::veskShadingGlobal service_;
  bool disableSurfaceNodes_ = false;
  std::deque<LWSurfaceID> disabledSurfaces_;
  SimplePreset presets_{"tessaline", "MasterHandler"};
  SceneEditingMenu sceneEditing_{*this};
  std::vector<LWItemID> usedItems_;  // handed to the host by UseItems
};

}  // namespace tessaline

#endif
