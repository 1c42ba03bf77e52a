/*
 * Builds the scene the filter node tests share and the helpers that drive one "veskFilter" node
 * through a node editor. SetUp adds four object files whose triangles carry named surfaces and
 * weight maps, then objects that load them, and nulls including a Rig with two children, and
 * finally an editor holding a node named "Filter". Tests set the node's panel with filterBy, turn
 * an At into a shading record with record, and read its Logic output with logicAt. saved and
 * loaded carry a node through text block state.
 */
#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

using host::scene::ObjectFile;

// An object file whose polygons carry the given surfaces, each a triangle
// of points of its own after the first three.
ObjectFile &addFile(host::scene::Scene &scene, const char *name,
                    const std::vector<std::string> &surfaces) {
  ObjectFile &file = scene.addObjectFile(name);
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    // Each surface i gets three fresh points at x = i, so polygon i uses points 3i to 3i + 2; with
    // three surfaces that gives 9 points.
    const auto first = static_cast<std::uint32_t>(file.mesh.points.size());
    const auto x = static_cast<float>(i);
    file.mesh.points.insert(file.mesh.points.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 0, 1}});
    file.mesh.polygons.push_back({{first, first + 1, first + 2}, surfaces[i]});
  }
  for (const std::string &surface : surfaces) {
    // A surface named twice in the list is added to the file only once.
    if (!file.findSurface(surface)) scene.addSurface(file, surface);
  }
  return file;
}

}  // namespace

void FilterNodeTest::SetUp() {
  ModuleTest::SetUp();
  host::scene::Scene &s = scene();
  ObjectFile &wood = addFile(s, "wood.lwo", {"Wood_Floor", "wood", "Metal"});
  // Polygon 1 shares point 0 with polygon 0 and reaches point 3 instead.
  wood.mesh.polygons[1].vertices = {0, 2, 3};
  host::scene::VertexMap &dirt = wood.mesh.map(LWVMAP_WGHT, "Dirt");
  // Point values cover points 0 to 3; the pair {1, 0} gives polygon 1 at point 0 a value of its
  // own that differs from point 0's 0.2.
  dirt.pointValues = {{0, {0.2f}}, {1, {0.5f}}, {2, {0.8f}}, {3, {0.5f}}};
  dirt.polygonValues = {{{1, 0}, {0.9f}}};
  ObjectFile &jar = addFile(s, "jar.lwo", {"Glass", "Lid"});
  jar.mesh.map(LWVMAP_WGHT, "Wet").pointValues = {{0, {1.0f}}};
  addFile(s, "vase.lwo", {"Glass", "Rim/Gold"});
  // other/jar.lwo shares jar.lwo's file name in another folder and shares "Glass" with vase.lwo.
  addFile(s, "other/jar.lwo", {"Glass"});

  floor_ = s.addObject("Floor", "wood.lwo").id;
  jar_ = s.addObject("Jar", "jar.lwo").id;
  jarClone_ = s.addObject("Jar clone", "jar.lwo").id;
  host::scene::Item &vase = s.addObject("Vase", "vase.lwo");
  vase.comments = {"first line", "no glow here"};
  vase_ = vase.id;
  shelfJar_ = s.addObject("Shelf jar", "other/jar.lwo").id;
  car_ = s.addNull("Car").id;
  car2_ = s.addNull("Car (2)").id;
  carpet_ = s.addNull("Carpet").id;
  rig_ = s.addNull("Rig").id;
  // Wheel and Body are the only items with a parent, both under Rig.
  wheel_ = s.addNull("Wheel", rig_).id;
  body_ = s.addNull("Body", rig_).id;

  editor_ = &nodes().createEditor("Test graph", "Surface");
  editor_->addModuleNode("veskFilter", "Filter");
}

void FilterNodeTest::filterBy(Popup kind, const std::string &pattern) const {
  host::panels::XPanel &p = panel();
  p.setValue(kFilterBy, static_cast<int>(kind));
  // An empty pattern leaves the text field as it was.
  if (!pattern.empty()) p.setValue(kFilterText, pattern);
}

LWNodalAccess96 FilterNodeTest::record(const At &at) {
  LWNodalAccess96 access{};
  access.layout = LWSHADING_LAYOUT_96;
  access.objID = at.object;
  // Polygon and point indices are stored as index + 1, so index 0 is not a null pointer or
  // LWITEM_NULL; point 2 becomes id 3, and a negative index means none.
  if (at.polygon >= 0) access.polygon = reinterpret_cast<void *>(std::uintptr_t(at.polygon + 1));
  for (int k = 0; k < 4; ++k) {
    access.verts[k] = at.points[k] >= 0 ? LWItemID(at.points[k] + 1) : LWITEM_NULL;
    access.weights[k] = at.weights[k];
  }
  return access;
}

int FilterNodeTest::logicAt(const At &at, const char *name) const {
  LWNodalAccess96 access = record(at);
  const host::nodes::TypedValue value =
      editor_->evaluateOutput(name, "Logic", reinterpret_cast<LWNodalAccess *>(&access));
  // The Logic output must be an integer value before its data is read as an int.
  EXPECT_EQ(value.type(), NOT_INTEGER);
  return *static_cast<const int *>(value.data());
}

std::string FilterNodeTest::saved(const char *name) const {
  host::blocks::SaveState save(host::blocks::Encoding::Text);
  // An empty string from save means success; the text comes out only after finish.
  EXPECT_EQ(node(name).save(*save.record()), "");
  std::string text;
  EXPECT_TRUE(save.finish(text));
  return text;
}

host::nodes::ModuleNode &FilterNodeTest::loaded(const std::string &text, const char *name) const {
  // A new node with the given name is added before the text is loaded into it, and any load error
  // fails the test.
  auto &made = editor_->addModuleNode("veskFilter", name);
  host::blocks::LoadState load(text, name);
  EXPECT_EQ(made.load(*load.record()), "");
  EXPECT_FALSE(load.failed()) << load.lastError();
  return made;
}

}  // namespace filter_testing
