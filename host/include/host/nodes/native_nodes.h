// The nodes the host makes itself, without a module: constants of each
// numeric type, a colour mixer and a material maker here, and the types other
// subsystems define (diffuse and specular shading, shading/shading_nodes.h).
// Each type is declared as data (its sockets, its settings and one compute
// function) in one table.
#ifndef HOST_NODES_NATIVE_NODES_H
#define HOST_NODES_NATIVE_NODES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/nodes/node.h"
#include "host/nodes/value.h"

namespace host::nodes {

class NativeNode;

// A named value of a native node.
struct NativeSetting {
  std::string name;
  TypedValue value;
};

// One native node type. Every input has a setting of the same name: the value
// the node uses while the input is unconnected. `parameters` are settings
// that belong to no input (a constant's "Value"). A node's settings are the
// inputs' in order, then the parameters'.
//
// The diffuse and specular shading types (shading/shading_nodes.h) read the
// lights through the nodal access record they are given.
struct NativeType {
  struct Socket {
    std::string name;
    ConnectionType type;
  };
  std::string name;
  std::vector<NativeSetting> inputs;
  std::vector<NativeSetting> parameters;
  std::vector<Socket> outputs;
  // Computes request.output() for one sample; runs on render threads.
  void (*compute)(const NativeNode &node, LWNodalAccess *access, ValueRequest &request);
};

// The native type of that name; null when the host has none.
//   "ColourConstant", "ScalarConstant", "VectorConstant", "IntegerConstant":
//       parameter "Value", output "Out" of the same type.
//   "Mixer": colour inputs "A" (black), "B" (white), scalar input "Blend"
//       (0.5); colour output "Out" = A + (B - A) * Blend.
//   "MaterialMaker": colour inputs "Diffuse", "Specular", "Reflection",
//       "Refraction" (black), scalar input "Transparency" (0); material
//       output "Material" holding them.
//   "DiffuseShading", "SpecularShading": see shading/shading_nodes.h.
const NativeType *findNativeType(std::string_view name);
// Adds a type to the table, for a subsystem above the node system that
// computes with what it knows (the shading of a sample). Main thread, before
// a graph uses the type; throws std::logic_error when the table has a type of
// that name.
void defineNativeType(NativeType type);
// Every native type's name, in the table's order.
std::vector<std::string> nativeTypeNames();

// What to make: a native type and settings that differ from its defaults,
// applied in order. The builder and graph copies take these.
struct NativeRecipe {
  std::string type;
  std::vector<NativeSetting> settings;
};

NativeRecipe constantColour(double r, double g, double b);
NativeRecipe constantScalar(double value);
NativeRecipe constantVector(double x, double y, double z);
NativeRecipe constantInt(int value);
NativeRecipe mixer(const TypedValue &a, const TypedValue &b, double blend);
NativeRecipe materialMaker();

class NativeNode final : public Node {
 public:
  // Declares the type's inputs and outputs and takes its default settings.
  NativeNode(NodeEditor &editor, std::string name, const NativeType &type);

  Kind kind() const override { return Kind::Native; }
  const std::string &typeName() const override { return type_->name; }
  const NativeType &type() const { return *type_; }

  const std::vector<NativeSetting> &settings() const { return settings_; }
  // The setting of that name; null when none.
  const TypedValue *setting(std::string_view name) const;
  // Replaces a setting with `value` converted to the setting's type. Throws
  // GraphError naming the node when it has no such setting or the value's
  // type does not convert. Main thread, while no render runs.
  void set(std::string_view name, const TypedValue &value);
  // Every setting of `source`, a node of the same type.
  void copySettings(const NativeNode &source) { settings_ = source.settings_; }

  void evaluate(LWNodalAccess *access, ValueRequest &request) const override {
    type_->compute(*this, access, request);
  }

  // For compute functions: the value of input `index` for this sample, its
  // setting unless something is connected. `value` is in the input's layout.
  void read(std::size_t index, LWNodalAccess *access, void *value) const;
  // Setting `index` (see settings()).
  const TypedValue &settingAt(std::size_t index) const { return settings_[index].value; }

 private:
  const NativeType *type_;
  std::vector<NativeSetting> settings_;
};

}  // namespace host::nodes

#endif
