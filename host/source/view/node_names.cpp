#include "host/view/node_names.h"

#include <utility>

namespace host::view {

std::string menuName(const std::string &kind) {
  // The module's servers as it registers their user names, and the host's
  // own nodes as the application's menu lists them (American spelling).
  static const std::pair<const char *, const char *> kNames[] = {
      {"veskFilter", "Filter"},
      {"veskBoolLogic", "Boolean Logic"},
      {"veskLightGroup", "Light Group"},
      {"veskGlobalLightGroup", "Global Light Group"},
      {"veskExposeSurface", "Expose Surface"},
      {"veskGetIntegerComment", "Get Integer Comment"},
      {"veskGetScalarComment", "Get Scalar Comment"},
      {"veskGetVectorComment", "Get Vector Comment"},
      {"veskGetColourComment", "Get Colour Comment"},
      {"veskTessaline", "Tessaline master"},
      {"ColourConstant", "Color Constant"},
      {"ScalarConstant", "Scalar Constant"},
      {"VectorConstant", "Vector Constant"},
      {"IntegerConstant", "Integer Constant"},
      {"Mixer", "Mixer"},
      {"MaterialMaker", "Make Material"},
      {"DiffuseShading", "Diffuse Shading"},
      {"SpecularShading", "Specular Shading"},
      {"Root", "Destination"},
  };
  for (const auto &[type, name] : kNames) {
    if (kind == type) return name;
  }
  return kind;
}

}  // namespace host::view
