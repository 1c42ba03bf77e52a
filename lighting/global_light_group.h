#ifndef TESSALINE_LIGHTING_GLOBAL_LIGHT_GROUP_H
#define TESSALINE_LIGHTING_GLOBAL_LIGHT_GROUP_H

// The scene's one global light group, kept in the shared shading state.

#include <cstdint>

#include <lwsdk/io.h>

#include "lighting/light_filter_set.h"
#include "plexa/xpanel_interface.h"

namespace tessaline {

// The scene's one light group: a light filter chosen for the whole scene,
// applied by the global shader to every surface when the master says so and
// by every Global Light Group node. Lives in the shared shading state.
class GlobalLightGroup : public plexa::XPanelInterface {
 public:
  // Before each frame: the admitted lights from the scene as it is now.
  void refresh();
  // Restricts the sample's light queries to the admitted lights until the
  // matching end; the token is for end. Without a filter chosen nothing
  // changes and the token is null.
  void *begin(LWNodalAccess *access);
  void end(void *token);

  // FTYP, FLTR (with a filter chosen) and USQX blocks.
  LWError load(plexa::LoadState &state);
  void save(plexa::SaveState &state);

  bool useByShader() const { return useByShader_; }
  void setUseByShader(bool use) { useByShader_ = use; }
  // "Edit Global Light Group", modal; the settings hold once it closes.
  void edit();

  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  void ButtonClick(std::uint32_t controlId) override;
  void Draw(std::uint32_t controlId, plexa::DrawContext &context) override;

  const LightFilterSet &filters() const { return filters_; }
  // The application renumbered items (pairs old, new, ended by an old id of
  // LWITEM_NULL): the light list follows.
  void changeID(const LWItemID *pairs) { filters_.changeID(pairs); }
  const LightSet &admitted() const { return admitted_; }

 private:
  LightFilterSet filters_;
  bool useByShader_ = false;
  // The current filter's lights as of the last refresh; read by every
  // render thread during a frame.
  LightSet admitted_;
};

}  // namespace tessaline

#endif
