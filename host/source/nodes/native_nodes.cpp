/*
 * Defines the native node types, which the host computes itself, and the nodes made from them. A
 * NativeType lists its inputs with default values, its parameters, its outputs and a compute
 * function. A NativeNode copies the inputs and then the parameters into its settings and builds
 * matching sockets, so input i and setting i share an index. Compute functions read through
 * read(), which starts from the setting value and lets the input's evaluate() write over it, and
 * they answer through the ValueRequest. All types live in one registry that defineNativeType()
 * extends and lookups search by name.
 */
#include "host/nodes/native_nodes.h"

#include <cstring>
#include <deque>
#include <stdexcept>

#include "host/nodes/editor.h"
#include "host/nodes/graph_error.h"

namespace host::nodes {
namespace {

void computeConstant(const NativeNode &node, LWNodalAccess *, ValueRequest &request) {
  // Constants have no inputs, so setting 0 is the "Value" parameter.
  request.set(node.settingAt(0).data());
}

void computeMixer(const NativeNode &node, LWNodalAccess *access, ValueRequest &request) {
  double a[3], b[3], blend;
  node.read(0, access, a);
  node.read(1, access, b);
  node.read(2, access, &blend);
  double out[3];
  // Linear blend: with A 0.2, B 0.6 and Blend 0.5, out is 0.2 + 0.4 × 0.5 = 0.4. Blend is not
  // clamped, so values outside 0..1 extrapolate.
  for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * blend;
  request.set(out);
}

void computeMaterial(const NativeNode &node, LWNodalAccess *access, ValueRequest &request) {
  LWNodalMaterial material;
  // The five inputs fill the material's diffuse, specular, reflection, refraction and
  // transparency, in that order.
  node.read(0, access, material.diffuse);
  node.read(1, access, material.specular);
  node.read(2, access, material.reflection);
  node.read(3, access, material.refraction);
  node.read(4, access, &material.transparency);
  request.set(&material);
}

NativeType constantType(const char *name, TypedValue zero) {
  // A constant has no inputs, one "Value" parameter, and an "Out" output of the same type as that
  // parameter.
  return {name, {}, {{"Value", zero}}, {{"Out", zero.type()}}, computeConstant};
}

// A deque, so that the types already handed out stay where they are when
// another joins.
std::deque<NativeType> &nativeTypes() {
  // A function-local static, built on first use and extended only by defineNativeType().
  static std::deque<NativeType> types = {
      constantType("ColourConstant", TypedValue::colour(0, 0, 0)),
      constantType("ScalarConstant", TypedValue::scalar(0)),
      constantType("VectorConstant", TypedValue::vector(0, 0, 0)),
      constantType("IntegerConstant", TypedValue::integer(0)),
      {"Mixer",
       {{"A", TypedValue::colour(0, 0, 0)},
        {"B", TypedValue::colour(1, 1, 1)},
        {"Blend", TypedValue::scalar(0.5)}},
       {},
       {{"Out", NOT_COLOR}},
       computeMixer},
      {"MaterialMaker",
       {{"Diffuse", TypedValue::colour(0, 0, 0)},
        {"Specular", TypedValue::colour(0, 0, 0)},
        {"Reflection", TypedValue::colour(0, 0, 0)},
        {"Refraction", TypedValue::colour(0, 0, 0)},
        {"Transparency", TypedValue::scalar(0)}},
       {},
       {{"Material", NOT_MATERIAL}},
       computeMaterial},
  };
  return types;
}

NativeRecipe constant(const char *type, TypedValue value) {
  return {type, {{"Value", value}}};
}

}  // namespace

const NativeType *findNativeType(std::string_view name) {
  for (const NativeType &type : nativeTypes()) {
    if (type.name == name) return &type;
  }
  return nullptr;
}

void defineNativeType(NativeType type) {
  // A duplicate name throws logic_error rather than GraphError, because it comes from a program
  // definition, not a graph.
  if (findNativeType(type.name)) {
    throw std::logic_error("a native node type \"" + type.name + "\" is defined already");
  }
  nativeTypes().push_back(std::move(type));
}

std::vector<std::string> nativeTypeNames() {
  std::vector<std::string> names;
  for (const NativeType &type : nativeTypes()) names.push_back(type.name);
  return names;
}

NativeRecipe constantColour(double r, double g, double b) {
  return constant("ColourConstant", TypedValue::colour(r, g, b));
}

NativeRecipe constantScalar(double value) {
  return constant("ScalarConstant", TypedValue::scalar(value));
}

NativeRecipe constantVector(double x, double y, double z) {
  return constant("VectorConstant", TypedValue::vector(x, y, z));
}

NativeRecipe constantInt(int value) {
  return constant("IntegerConstant", TypedValue::integer(value));
}

NativeRecipe mixer(const TypedValue &a, const TypedValue &b, double blend) {
  return {"Mixer", {{"A", a}, {"B", b}, {"Blend", TypedValue::scalar(blend)}}};
}

NativeRecipe materialMaker() {
  return {"MaterialMaker", {}};
}

NativeNode::NativeNode(NodeEditor &editor, std::string name, const NativeType &type)
    : Node(editor, std::move(name)), type_(&type) {
  // Input settings go in first and in input order, so read(i) finds input i's default at
  // settings_[i]. Parameters follow after them.
  for (const NativeSetting &input : type.inputs) {
    addInput(input.value.type(), input.name, nullptr);
    settings_.push_back(input);
  }
  for (const NativeSetting &parameter : type.parameters) settings_.push_back(parameter);
  for (const NativeType::Socket &output : type.outputs) addOutput(output.type, output.name);
}

const TypedValue *NativeNode::setting(std::string_view name) const {
  for (const NativeSetting &setting : settings_) {
    if (setting.name == name) return &setting.value;
  }
  return nullptr;
}

void NativeNode::set(std::string_view name, const TypedValue &value) {
  for (NativeSetting &setting : settings_) {
    if (setting.name != name) continue;
    // The value is converted to the setting's type. An unset result means no conversion exists,
    // and the setting keeps its old value.
    TypedValue converted = value.convertedTo(setting.value.type());
    if (!converted.isSet()) {
      throw GraphError(editor().describe() + ": cannot set " + this->name() + "." + setting.name +
                       " (" + host::nodes::typeName(setting.value.type()) + ") to a " +
                       host::nodes::typeName(value.type()) + " value");
    }
    setting.value = converted;
    return;
  }
  throw GraphError(editor().describe() + ": " + this->name() + " (" + typeName() +
                   ") has no setting \"" + std::string(name) + "\"");
}

void NativeNode::read(std::size_t index, LWNodalAccess *access, void *value) const {
  // index must name an input. Its setting gives both the default and the byte size copied.
  const TypedValue &setting = settings_[index].value;
  std::memcpy(value, setting.data(), valueSize(setting.type()));
  // The input writes over the default in value.
  inputs()[index]->evaluate(access, value);
}

}  // namespace host::nodes
