// The four comment nodes in the host: values from the scene's comment lines
// per shaded object, inheritance down the hierarchy, defaults, the name
// popup, copies and saved settings.
#include <string>
#include <vector>

#include <lwsdk/shading.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>

#include "common/module_fixture.h"

namespace {

using host::nodes::GraphBuilder;
using host::nodes::ModuleNode;
using host::panels::Value;
using host::panels::XPanel;
using host::scene::ItemType;

// Panel control ids of the comment nodes' default and name fields, passed to setValue, value and
// choices below.
constexpr std::uint32_t kDefault = 0x9000, kName = 0x9001;

class CommentNodeTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    host::scene::Scene &scene = host::SceneServices::instance().scene();
    // Adds a null under `parent`, or at the top when parent is 0, and gives it these comment lines
    // unchanged.
    auto add = [&](const char *name, std::vector<std::string> lines, LWItemID parent = 0) {
      host::scene::Item &item = scene.addNull(name, parent);
      item.comments = std::move(lines);
      return item.id;
    };
    // The parent's gloss line starts with "*", so it inherits; its tint line starts with "#", so
    // it does not.
    parent_ = add("Parent", {"*s:gloss=0.3;", "#c:tint=1,0.5,0;"});
    child_ = add("Child", {"#s:gloss=0.9;"}, parent_);
    // The grandchild has no lines of its own, so any value it shows must come from an ancestor.
    grandchild_ = add("Grandchild", {}, child_);
    // Two gloss lines and a matte line, used to check which of several matching lines wins.
    twice_ = add("Twice", {"#s:gloss=0.1;", "#s:gloss=0.2;", "#s:matte=0.6;"});
    // Has an integer line whose value is no number, a vector line with only two components, and
    // one readable integer line.
    plain_ = add("Plain", {"#i:count=x;", "#v:offset=1,2;", "#i:steps=4;"});
    // The lamp's gloss line inherits and would give 0.7 if lights were walked; lit_ is parented
    // under it.
    host::scene::Item &light = scene.addItem(ItemType::Light, "Lamp");
    light.comments = {"*s:gloss=0.7;"};
    lit_ = add("Under the lamp", {}, light.id);

    editor_ = &nodes().createEditor("Test graph", "Surface");
    editor_->addRootInput(NOT_SCALAR, "Scalar", nullptr);
    editor_->addRootInput(NOT_INTEGER, "Integer", nullptr);
    editor_->addRootInput(NOT_COLOR, "Colour", nullptr);
    // The Vector node feeds the Colour root input, which is why "Colour" reads the offset line in
    // the tests below.
    GraphBuilder(*editor_)
        .add("veskGetScalarComment", "Scalar")
        .add("veskGetIntegerComment", "Integer")
        .add("veskGetVectorComment", "Vector")
        .connect("Scalar", "Scalar", "Surface", "Scalar")
        .connect("Integer", "Integer", "Surface", "Integer")
        .connect("Vector", "Vector", "Surface", "Colour");
  }

  ModuleNode &node(const char *name) const {
    return static_cast<ModuleNode &>(*editor_->node(name));
  }
  // The root input's value on a sample of `object`, after a new time.
  double valueOn(const char *input, LWItemID object, int component = 0) const {
    LWNodalAccess96 access{};
    access.layout = LWSHADING_LAYOUT_96;
    access.objID = object;
    return editor_->evaluateRoot(input, reinterpret_cast<LWNodalAccess *>(&access))
        .component(component);
  }
  // A null return means success. The tests call this after changing a name and before reading
  // values.
  void newTime() const { ASSERT_EQ(editor_->newTime(1, 1.0 / 30.0), nullptr); }

  host::nodes::NodeEditor *editor_ = nullptr;
  LWItemID parent_ = 0, child_ = 0, grandchild_ = 0, twice_ = 0, plain_ = 0, lit_ = 0;
};

TEST_F(CommentNodeTest, ValuesComeFromOwnLinesOrTheNearestInheritingAncestor) {
  // Every pattern must give the same results on these objects. This shows that case and
  // surrounding blanks are ignored, and that "*" and "|" are accepted.
  for (const char *pattern : {"gloss", "GLOSS", "g*", "matte|gloss", " gloss\t"}) {
    SCOPED_TRACE(pattern);
    panelOf(node("Scalar")).setValue(kName, std::string(pattern));
    newTime();
    EXPECT_DOUBLE_EQ(valueOn("Scalar", parent_), 0.3);
    EXPECT_DOUBLE_EQ(valueOn("Scalar", child_), 0.9);       // its own line wins
    EXPECT_DOUBLE_EQ(valueOn("Scalar", grandchild_), 0.3);  // the child's line does not inherit
    EXPECT_DOUBLE_EQ(valueOn("Scalar", plain_), 0.0);       // the default
    // Under a light nothing is walked.
    EXPECT_DOUBLE_EQ(valueOn("Scalar", lit_), 0.0);
  }
  // The later of two matching lines wins; "matte|gloss" also takes "matte".
  panelOf(node("Scalar")).setValue(kName, std::string("gloss"));
  newTime();
  // Both gloss lines match, and 0.2 is the value from the later one.
  EXPECT_DOUBLE_EQ(valueOn("Scalar", twice_), 0.2);
  panelOf(node("Scalar")).setValue(kName, std::string("matte|gloss"));
  newTime();
  // All three lines match, so the matte line's 0.6, which comes last, wins.
  EXPECT_DOUBLE_EQ(valueOn("Scalar", twice_), 0.6);
}

TEST_F(CommentNodeTest, EachNodeReadsOnlyItsOwnType) {
  panelOf(node("Integer")).setValue(kName, std::string("count"));
  panelOf(node("Vector")).setValue(kName, std::string("offset"));
  newTime();
  // The count line exists, but its value "x" reads as 0.
  EXPECT_EQ(valueOn("Integer", plain_), 0.0);  // "x" is no number
  EXPECT_EQ(valueOn("Colour", plain_, 0), 1.0);
  EXPECT_EQ(valueOn("Colour", plain_, 1), 2.0);
  // "1,2" leaves the third component at 0.
  EXPECT_EQ(valueOn("Colour", plain_, 2), 0.0);
  panelOf(node("Integer")).setValue(kName, std::string("steps"));
  panelOf(node("Scalar")).setValue(kName, std::string("tint"));  // a colour's name
  newTime();
  EXPECT_EQ(valueOn("Integer", plain_), 4.0);
  // The parent's "tint" line is a colour line, so the scalar node finds no line and gives its
  // default of 0.
  EXPECT_EQ(valueOn("Scalar", parent_), 0.0);
}

TEST_F(CommentNodeTest, WithoutAValueTheDefaultOrTheDefaultInputIsOutput) {
  panelOf(node("Scalar")).setValue(kName, std::string("gloss"));
  panelOf(node("Scalar")).setValue(kDefault, 0.25);
  panelOf(node("Integer")).setValue(kDefault, 7);
  newTime();
  EXPECT_DOUBLE_EQ(valueOn("Scalar", plain_), 0.25);
  // The parent has a gloss value, so the panel default is not used for it.
  EXPECT_DOUBLE_EQ(valueOn("Scalar", parent_), 0.3);
  EXPECT_EQ(valueOn("Integer", plain_), 7.0);

  // Once a node is connected to the Default input, its output replaces the panel default; no
  // newTime is needed before reading.
  GraphBuilder(*editor_)
      .add(host::nodes::constantScalar(0.75), "Fallback")
      .connect("Fallback", "Out", "Scalar", "Default");
  EXPECT_DOUBLE_EQ(valueOn("Scalar", plain_), 0.75);
  EXPECT_DOUBLE_EQ(valueOn("Scalar", parent_), 0.3);
  // A connected default is not the panel's to show.
  EXPECT_FALSE(panelOf(node("Scalar")).value(kDefault).has_value());
}

TEST_F(CommentNodeTest, TheNamePopupListsTheNamesOfItsTypeOnObjects) {
  // Each name appears once even though gloss is on several objects. The lamp's line belongs to a
  // light, not an object.
  EXPECT_EQ(panelOf(node("Scalar")).choices(kName),
            (std::vector<std::string>{"gloss", "matte"}));  // not the lamp's
  EXPECT_EQ(panelOf(node("Integer")).choices(kName), (std::vector<std::string>{"count", "steps"}));
  // The graph holds only a Vector comment node, so a colour node is added here; "tint" is the only
  // "c" line in the scene.
  auto &colour = editor_->addModuleNode("veskGetColourComment", "Colour");
  EXPECT_EQ(panelOf(colour).choices(kName), (std::vector<std::string>{"tint"}));
}

TEST_F(CommentNodeTest, ANameLongerThanAScenesKeepsIsRefused) {
  // 1022 characters is the most a saved name keeps, so this first setValue is accepted.
  const std::string longest(1022, 'g');
  for (const char *kind : {"Scalar", "Integer"}) {
    SCOPED_TRACE(kind);
    // Messages are cleared for each node, so the count of exactly one error belongs to this node
    // alone.
    host().messages().clear();
    XPanel &panel = panelOf(node(kind));
    panel.setValue(kName, longest);
    // One character more is refused: the name stays at the 1022-character value and one error is
    // recorded.
    panel.setValue(kName, longest + "g");
    EXPECT_EQ(panel.value(kName), Value(longest));
    const auto errors = host().messages().records(host::MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line2, "\"" + std::string(kind) +
                                   " Comment Name\" keeps at most 1022 characters when saved; "
                                   "the 1023 entered were not taken.");
  }
}

TEST_F(CommentNodeTest, SettingsAreSavedLoadedAndCopied) {
  XPanel &panel = panelOf(node("Integer"));
  panel.setValue(kName, std::string("steps"));
  panel.setValue(kDefault, -3);
  host::blocks::SaveState save(host::blocks::Encoding::Text);
  // save, load and copyFrom each return an empty string on success.
  ASSERT_EQ(node("Integer").save(*save.record()), "");
  std::string text;
  ASSERT_TRUE(save.finish(text));
  // -3 is saved as 4294967293, which is 2^32 minus 3, the unsigned 32-bit form of -3. Loading it
  // gives -3 back.
  EXPECT_EQ(text, "Setting {\n  CommentName \"steps\"\n  Default 4294967293\n}\n");

  auto &loaded = editor_->addModuleNode("veskGetIntegerComment", "Loaded");
  host::blocks::LoadState load(text, "comment node");
  ASSERT_EQ(loaded.load(*load.record()), "");
  EXPECT_EQ(panelOf(loaded).value(kName), Value(std::string("steps")));
  EXPECT_EQ(panelOf(loaded).value(kDefault), Value(-3));

  XPanel &scalarPanel = panelOf(node("Scalar"));
  scalarPanel.setValue(kName, std::string("gloss"));
  scalarPanel.setValue(kDefault, 0.5);
  auto &copy = editor_->addModuleNode("veskGetScalarComment", "Copy");
  ASSERT_EQ(copy.copyFrom(node("Scalar")), "");
  EXPECT_EQ(panelOf(copy).value(kName), Value(std::string("gloss")));
  EXPECT_EQ(panelOf(copy).value(kDefault), Value(0.5));

  // The animated default round-trips through its own blocks.
  host::blocks::SaveState scalarSave(host::blocks::Encoding::Binary);
  ASSERT_EQ(node("Scalar").save(*scalarSave.record()), "");
  std::string bytes;
  ASSERT_TRUE(scalarSave.finish(bytes));
  auto &reloaded = editor_->addModuleNode("veskGetScalarComment", "Reloaded");
  host::blocks::LoadState scalarLoad(bytes, "comment node");
  ASSERT_EQ(reloaded.load(*scalarLoad.record()), "");
  EXPECT_EQ(panelOf(reloaded).value(kDefault), Value(0.5));
}

}  // namespace
