// Pictures of node graphs: the DOT text of a small graph whole; what each
// node of the explain fixture's global graph says it does at the frame,
// which nodes are faint, the Pattern Check warnings; and the SVG Graphviz
// draws from it, read as XML.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <host/explain/explain.h>
#include <host/scene/scene_file.h>
#include <host/shading/global_graph.h>
#include <host/shading/scene_instances.h>
#include <host/view/dot.h>
#include <host/view/graph_view.h>
#include <host/view/graphviz.h>
#include <host/view/pattern_checks.h>

#ifdef HOST_HAVE_GRAPHVIZ
#include <expat.h>
#endif

#include "common/module_fixture.h"

namespace {

using host::view::GraphView;
using host::view::NodeView;

// Reads the whole fixture file from the source tree into one string. If the file cannot be opened,
// the result is empty.
std::string fixtureText() {
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/tests/explain/fixture.scene");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GraphViewTest : public ModuleTest {
 protected:
  // The explain fixture's global graph, after replacing `what` by `with`.
  host::nodes::NodeEditor &fixtureGraph(const std::string &what = {},
                                        const std::string &with = {}) {
    // Only the first occurrence is replaced. If `what` is not found, EXPECT_NE fails the test, but
    // the unchanged text is still loaded.
    std::string text = fixtureText();
    if (!what.empty()) {
      const std::size_t at = text.find(what);
      EXPECT_NE(at, std::string::npos) << what;
      if (at != std::string::npos) text.replace(at, what.size(), with);
    }
    // The parsed scene becomes the current one, and scene_ keeps it for describeWithReport, so
    // that method must be called after this one.
    scene_ =
        &host::SceneServices::instance().setScene(host::scene::readScene(text, "fixture.scene"));
    // Instantiation must report no problems, that is, an empty list.
    EXPECT_EQ(host::shading::SceneInstances::instance().instantiate(
                  *scene_, host::shading::RecordLayout::V96),
              std::vector<std::string>{});
    host::nodes::NodeEditor *graph = host::shading::globalGraph(*scene_);
    // A throw is used instead of ASSERT, because gtest's ASSERT macros only compile in functions
    // returning void.
    if (!graph) throw std::logic_error("the fixture has no global graph");
    return *graph;
  }
  GraphView describeWithReport(host::nodes::NodeEditor &graph) {
    const host::explain::Report report =
        host::explain::explainScene(*scene_, host::shading::RecordLayout::V96, 0, 30.0);
    // Combines the scene's explain report with the graph's own Pattern Check warnings into one
    // view.
    return host::view::describeGraph(graph, &report, host::view::patternChecks(graph));
  }
  host::scene::Scene *scene_ = nullptr;
};

// Returns the first node with this name. It throws out_of_range instead of returning a dangling
// reference, so a missing name fails the test and the message names it.
const NodeView &nodeNamed(const GraphView &graph, const std::string &name) {
  for (const NodeView &node : graph.nodes) {
    if (node.name == name) return node;
  }
  throw std::out_of_range("no node " + name);
}

// Native nodes only: one feeds the root, one feeds a node that feeds
// nothing, and one name holds markup that must stay text.
TEST_F(GraphViewTest, TheDotOfASmallGraphIsTheExpectedOne) {
  const auto black = host::nodes::TypedValue::colour(0, 0, 0);
  // The "<" and ">" in the editor's name must come out escaped in the DOT graph label.
  auto &editor = nodes().createEditor("Small <graph>", "Surface");
  editor.addRootInput(NOT_COLOR, "Colour", nullptr);
  editor.addRootInput(NOT_SCALAR, "Unused", nullptr);
  // Red feeds Mix, and Mix feeds the root. Blue feeds Dead, which feeds nothing, so both are drawn
  // in grey (#a8a8a8). The unconnected "Unused" root input gets no socket row on Surface.
  host::nodes::GraphBuilder(editor)
      .add(host::nodes::constantColour(1, 0, 0), "Red & \"Hot\"")
      .add(host::nodes::mixer(black, black, 0.5), "Mix")
      .add(host::nodes::constantColour(0, 0, 1), "Blue")
      .add(host::nodes::mixer(black, black, 0.5), "Dead")
      .connect("Red & \"Hot\"", "Out", "Mix", "B")
      .connect("Mix", "Out", "Surface", "Colour")
      .connect("Blue", "Out", "Dead", "A");
  // No report is given. The map attaches a warning to Mix, which shows both as a tooltip and as an
  // escaped Pattern Check row.
  const GraphView graph = host::view::describeGraph(editor, nullptr, {{"Mix", "a <warning>"}});
  // Node ids follow the order nodes were added, with the root last as node-4. Links are listed by
  // target node (node-1, node-3, node-4), not in connection order. Only unconnected inputs get a
  // settings row: Mix shows A and Blend but not its linked B.
  EXPECT_EQ(host::view::toDot(graph), R"(digraph "graph" {
  graph [rankdir=LR, charset="UTF-8", fontname="Helvetica", fontsize=12, labelloc=t, label=<Small &lt;graph&gt;>];
  node [shape=plaintext, fontname="Helvetica", fontsize=10];
  edge [color="#505050", arrowsize=0.6];
  "node-0" [id="node-0" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="3" color="#202020">
    <tr><td colspan="2" bgcolor="#dde6f0"><font color="#202020"><b>Red &amp; &quot;Hot&quot;</b><br/><font point-size="8">Color Constant</font></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#202020"><i>Value 1 0 0</i></font></td></tr>
    <tr><td></td><td port="o0" align="right">Out <font color="#c8321e">&#9679;</font></td></tr>
    </table>>];
  "node-1" [id="node-1" tooltip="a &lt;warning&gt;" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="3" color="#202020">
    <tr><td colspan="2" bgcolor="#dde6f0"><font color="#202020"><b>Mix</b><br/><font point-size="8">Mixer</font></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#202020"><i>A 0 0 0</i></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#202020"><i>Blend 0.5</i></font></td></tr>
    <tr><td port="i0" align="left"><font color="#c8321e">&#9679;</font> B</td><td port="o0" align="right">Out <font color="#c8321e">&#9679;</font></td></tr>
    <tr><td colspan="2" align="left" bgcolor="#ffd9a0"><font point-size="9" color="#202020">Pattern Check: a &lt;warning&gt;</font></td></tr>
    </table>>];
  "node-2" [id="node-2" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="3" color="#a8a8a8">
    <tr><td colspan="2" bgcolor="#f2f2f2"><font color="#a8a8a8"><b>Blue</b><br/><font point-size="8">Color Constant</font></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#a8a8a8"><i>Value 0 0 1</i></font></td></tr>
    <tr><td></td><td port="o0" align="right">Out <font color="#c8321e">&#9679;</font></td></tr>
    </table>> fontcolor="#a8a8a8"];
  "node-3" [id="node-3" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="3" color="#a8a8a8">
    <tr><td colspan="2" bgcolor="#f2f2f2"><font color="#a8a8a8"><b>Dead</b><br/><font point-size="8">Mixer</font></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#a8a8a8"><i>B 0 0 0</i></font></td></tr>
    <tr><td colspan="2" align="left"><font point-size="9" color="#a8a8a8"><i>Blend 0.5</i></font></td></tr>
    <tr><td port="i0" align="left"><font color="#c8321e">&#9679;</font> A</td><td></td></tr>
    </table>> fontcolor="#a8a8a8"];
  "node-4" [id="node-4" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="3" color="#202020">
    <tr><td colspan="2" bgcolor="#d9ecd9"><font color="#202020"><b>Surface</b><br/><font point-size="8">Destination</font></font></td></tr>
    <tr><td port="i0" align="left"><font color="#c8321e">&#9679;</font> Colour</td><td></td></tr>
    </table>>];
  "legend" [id="legend" label=<
    <table border="1" cellborder="0" cellspacing="0" cellpadding="2" color="#c0c0c0">
    <tr><td align="left"><font point-size="9"><b>Sockets</b></font></td></tr>
    <tr><td align="left"><font point-size="9"><font color="#c8321e">&#9679;</font> colour</font></td></tr>
    </table>>];
  "node-0":o0:e -> "node-1":i0:w [id="link-0"];
  "node-2":o0:e -> "node-3":i0:w [id="link-1" color="#a8a8a8"];
  "node-1":o0:e -> "node-4":i0:w [id="link-2"];
}
)");
}

TEST_F(GraphViewTest, EachRuleSaysWhatItDoesAtTheFrameAndUnusedNodesAreFaint) {
  const GraphView graph = describeWithReport(fixtureGraph());
  struct Expected {
    const char *node;
    std::vector<std::string> notes;
    bool faint;
  };
  // Faintness does not follow from having notes: Painted and Keys both match something yet are
  // faint, while White has no notes and is not faint.
  const Expected cases[] = {
      {"Named", {"2 of 4 surfaces on objects"}, false},
      {"Listed", {"1 of 4 surfaces on objects"}, false},
      {"Painted", {"1 of 4 surfaces on objects"}, true},
      {"Both", {"1 of 4 surfaces on objects"}, false},
      {"Tint", {"\"tint\" on 2 of 3 objects"}, false},
      {"Keys", {"1 of 2 lights", "admits Key"}, true},
      {"Scene group", {"1 of 2 lights", "admits Fill", "the scene's light group"}, true},
      {"White", {}, false},
      {"Stuff", {}, true},
  };
  for (const Expected &expected : cases) {
    const NodeView &node = nodeNamed(graph, expected.node);
    EXPECT_EQ(node.notes, expected.notes) << expected.node;
    EXPECT_EQ(node.faint, expected.faint) << expected.node;
    EXPECT_EQ(node.warning, "") << expected.node;
  }
  // The root is the last node, as with Surface being node-4 in the small graph.
  const NodeView &root = graph.nodes.back();
  EXPECT_TRUE(root.root);
  EXPECT_EQ(root.inputs, std::vector<std::string>{"Colour"});
  EXPECT_EQ(graph.links.size(), 12u);
}

// A box's settings are in the words of the node's panel, so that an artist
// reading the graph finds each setting where the panel puts it.
TEST_F(GraphViewTest, EachNodesSettingsAreInItsPanelsWords) {
  const GraphView graph = describeWithReport(fixtureGraph());
  // Each setting is worded with the panel's own label, for example Tagged's second setting "then
  // OR Logic".
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"Named", {"Surface Name \"wood*\""}}, {"Tagged", {"Item Comment \"hero\"", "then OR Logic"}},
      {"Both", {"Operation AND"}},           {"Tint", {"Colour Comment Name \"tint\""}},
      {"Keys", {"Light Comment \"key*\""}},  {"White", {"Value 1 1 1"}},
  };
  for (const auto &[name, settings] : cases) {
    EXPECT_EQ(nodeNamed(graph, name).settings, settings) << name;
  }
}

TEST_F(GraphViewTest, APatternWithAPatternCheckWarningIsMarkedWithIt) {
  // The added "[" is never closed. The warning gives its position as 5, and in the DOT the
  // warning's quotes appear as &quot;.
  host::nodes::NodeEditor &graph = fixtureGraph("FilterString \"key*\"", "FilterString \"key*[\"");
  EXPECT_EQ(
      host::view::patternChecks(graph),
      (std::map<std::string, std::string>{{"Keys", "the \"[\" at 5 is never closed by \"]\""}}));
  const std::string dot = host::view::toDot(describeWithReport(graph));
  EXPECT_NE(dot.find("Pattern Check: the &quot;[&quot; at 5 is never closed by &quot;]&quot;"),
            std::string::npos);
}

// The extension is matched without regard to case ("B.PNG"). An unknown extension, no extension,
// or a bare "svg" without a dot each throw.
TEST(PictureFormatTest, TheExtensionPicksTheFormat) {
  using host::view::PictureFormat;
  EXPECT_EQ(host::view::pictureFormatOf("a/b.svg"), PictureFormat::Svg);
  EXPECT_EQ(host::view::pictureFormatOf("B.PNG"), PictureFormat::Png);
  EXPECT_EQ(host::view::pictureFormatOf("c.dot"), PictureFormat::Dot);
  for (const char *path : {"c.jpg", "c", "svg"}) {
    EXPECT_THROW(host::view::pictureFormatOf(path), std::invalid_argument) << path;
  }
}

#ifdef HOST_HAVE_GRAPHVIZ
// The groups Graphviz writes for nodes and edges, by their class.
struct SvgCounts {
  // Counts of "g" elements by class attribute; groups with no class attribute are counted under
  // the empty key.
  std::map<std::string, int> classes;
  std::vector<std::string> ids;
};

// Expat passes attributes as alternating name and value strings ending in a null, hence the step
// of 2.
void onStart(void *data, const XML_Char *name, const XML_Char **attributes) {
  auto &counts = *static_cast<SvgCounts *>(data);
  if (std::string(name) != "g") return;
  std::string cls, id;
  for (int i = 0; attributes[i]; i += 2) {
    if (std::string(attributes[i]) == "class") cls = attributes[i + 1];
    if (std::string(attributes[i]) == "id") id = attributes[i + 1];
  }
  ++counts.classes[cls];
  // Only the ids of node and edge groups are kept; other groups are counted but not listed.
  if (cls == "node" || cls == "edge") counts.ids.push_back(id);
}

TEST_F(GraphViewTest, TheSvgHasOneGroupPerNodeAndOneEdgePerLink) {
  const GraphView graph = describeWithReport(fixtureGraph());
  const std::string svg =
      host::view::draw(host::view::toDot(graph), host::view::PictureFormat::Svg);
  SvgCounts counts;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &counts);
  XML_SetElementHandler(parser, onStart, nullptr);
  // The final flag 1 marks the whole document as given in this single call.
  const bool parsed = XML_Parse(parser, svg.data(), int(svg.size()), 1) == XML_STATUS_OK;
  EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                      << XML_GetCurrentLineNumber(parser);
  XML_ParserFree(parser);
  // Each node, and the legend of the socket colours.
  EXPECT_EQ(counts.classes["node"], int(graph.nodes.size()) + 1);
  EXPECT_EQ(counts.classes["edge"], int(graph.links.size()));
  // The ids the DOT gave, so a page can point at a node or a link.
  std::set<std::string> ids(counts.ids.begin(), counts.ids.end()), expected{"legend"};
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) expected.insert("node-" + std::to_string(i));
  for (std::size_t i = 0; i < graph.links.size(); ++i) expected.insert("link-" + std::to_string(i));
  EXPECT_EQ(ids, expected);
  // Drawn as wide as the window, its height following.
  const std::string root = svg.substr(svg.find("<svg "), 80);
  EXPECT_EQ(root.find("height="), std::string::npos) << root;
  EXPECT_NE(root.find("width=\"100%\""), std::string::npos) << root;
}

// Names are the user's bytes: a control character or a byte that is no
// UTF-8 still gives a label Graphviz reads (it would draw the node's id and
// report an error), and the SVG holds the name as pictures and U+FFFD.
TEST_F(GraphViewTest, NamesWithControlBytesOrBrokenUtf8AreDrawnAsText) {
  const struct {
    const char *what;
    // The name as given, and the exact text the label and the SVG must show.
    std::string name, shown;
  } names[] = {
      {"a tab and a bell", "Tab\tBell\a", "Tab\u2409Bell\u2407"},
      {"a stray continuation byte", "Bad\x80", "Bad\ufffd"},
      {"a cut sequence", "Cut\xc3", "Cut\ufffd"},
      {"an overlong slash", "Long\xc0\xaf", "Long\ufffd\ufffd"},
      {"a surrogate", "Half\xed\xa0\x80", "Half\ufffd\ufffd\ufffd"},
      {"well-formed text", "Gr\xc3\xbcn \xe2\x9c\x93", "Gr\u00fcn \u2713"},
  };
  const auto black = host::nodes::TypedValue::colour(0, 0, 0);
  for (const auto &each : names) {
    SCOPED_TRACE(each.what);
    // A fresh editor for each name, so each graph holds just this one node and the root.
    auto &editor = nodes().createEditor(std::string("Names ") + each.what, "Surface");
    editor.addRootInput(NOT_COLOR, "Colour", nullptr);
    host::nodes::GraphBuilder(editor)
        .add(host::nodes::mixer(black, black, 0.5), each.name)
        .connect(each.name, "Out", "Surface", "Colour");
    const std::string dot = host::view::toDot(host::view::describeGraph(editor, nullptr, {}));
    // The name must appear in the bold header row in its shown form.
    EXPECT_NE(dot.find("<b>" + each.shown + "</b>"), std::string::npos) << dot;
    std::string svg;
    // draw throwing here would mean Graphviz rejected the label.
    ASSERT_NO_THROW(svg = host::view::draw(dot, host::view::PictureFormat::Svg));
    EXPECT_NE(svg.find(each.shown), std::string::npos) << svg;
  }
}

TEST_F(GraphViewTest, APngIsDrawn) {
  const GraphView graph = describeWithReport(fixtureGraph());
  const std::string png =
      host::view::draw(host::view::toDot(graph), host::view::PictureFormat::Png);
  ASSERT_GT(png.size(), 8u);
  // The first 8 bytes must be the PNG file signature.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}
#endif

}  // namespace
