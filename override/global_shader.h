#ifndef TESSALINE_OVERRIDE_GLOBAL_SHADER_H
#define TESSALINE_OVERRIDE_GLOBAL_SHADER_H

// The surface shader that carries the global graph onto a surface.

#include "plexa/comring.h"
#include "plexa/handlers.h"
#include "service/shading_global.h"

namespace tessaline {

// The surface shader that carries the global graph onto its surface. It
// holds no settings: every sample goes to the shared graph.
class GlobalShader final : public plexa::XPanelShaderHandler, public plexa::comRingCommunicator {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskTessaline", "vesk tessaline"};

  GlobalShader(void *priv, void *context);
  GlobalShader &operator=(const GlobalShader &) { return *this; }

  const char *DescLn() override { return ""; }
  void Evaluate(LWShaderAccess *access) override;
  unsigned int Flags() override;
  LWError Init(int mode) override;
  void Cleanup() override;
  LWError NewTime(LWFrame frame, LWTime time) override;

  void ButtonClick(std::uint32_t controlId) override;
  void Draw(std::uint32_t controlId, plexa::DrawContext &context) override;
  int Interface(int version, LWInterface *local, void *serverData) override;

  // Event 1: the graph changed; event 2: "is a shader on this surface?".
  void RingEvent(int eventCode, void *eventData) override;

  LWSurfaceID surface() const { return surface_; }

 private:
  LWSurfaceID surface_;
  plexa::veskShadingGlobal service_;
};

}  // namespace tessaline

#endif
