#include "host/view/dot.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "host/view/text_escapes.h"

namespace host::view {
namespace {

// Colours of the drawing: ink for what reaches the root, a pale grey for
// what does not, a warm fill for a pattern the module warns about.
constexpr const char *kInk = "#202020";
constexpr const char *kFaintInk = "#a8a8a8";
constexpr const char *kHeader = "#dde6f0";
constexpr const char *kRootHeader = "#d9ecd9";
constexpr const char *kFaintHeader = "#f2f2f2";
constexpr const char *kWarning = "#ffd9a0";
// A warning is read on its warm fill in full ink even on a faint node:
// #202020 on #ffd9a0 is about 13:1.
constexpr const char *kWarningInk = kInk;

// Each kind of socket in its own colour, as the node editor tells them apart.
struct SocketColour {
  // The type is matched by exact string comparison, and the colour is written straight into the
  // label markup.
  const char *type, *colour;
};
// The order of this table is also the order of the legend's rows.
constexpr SocketColour kSocketColours[] = {
    {"colour", "#c8321e"},  {"scalar", "#5a5a5a"},   {"vector", "#1e5ac8"},
    {"integer", "#1e8c3c"}, {"function", "#8c3cb4"}, {"material", "#b46e00"},
};

// A type missing from the table, or an empty one, falls back to the ordinary ink: for example
// "string" gets #202020.
const char *socketColour(const std::string &type) {
  for (const SocketColour &entry : kSocketColours) {
    if (type == entry.type) return entry.colour;
  }
  return kInk;
}

// The socket's name after a dot of its type's colour.
std::string socketLabel(const std::string &name, const std::vector<std::string> &types,
                        std::size_t i, bool input) {
  // When the node lists fewer types than sockets, the socket gets no dot and only its name.
  const std::string dot =
      i < types.size()
          ? "<font color=\"" + std::string(socketColour(types[i])) + "\">&#9679;</font>"
          : std::string();
  // Inputs carry the dot on their left and outputs on their right, so each dot sits at the box
  // edge where links attach.
  return input ? dot + " " + escapeMarkup(name) : escapeMarkup(name) + " " + dot;
}

// Used both as the DOT node name and as its id attribute, so a drawn node and its link ends share
// one name per index.
std::string nodeId(std::size_t index) {
  return "node-" + std::to_string(index);
}

// One row spanning the box.
void row(std::ostream &out, const std::string &text, const char *attributes = "") {
  // The text is written as given, so callers escape it first.
  out << "    <tr><td colspan=\"2\"" << attributes << ">" << text << "</td></tr>\n";
}

void writeSockets(std::ostream &out, const NodeView &node) {
  // Inputs and outputs share rows by position. For example, 2 inputs and 3 outputs give 3 rows,
  // and the third row gets an empty left cell.
  const std::size_t rows = std::max(node.inputs.size(), node.outputs.size());
  for (std::size_t i = 0; i < rows; ++i) {
    out << "    <tr>";
    if (i < node.inputs.size()) {
      // Port names "i<n>" and "o<n>" are the ones port() rebuilds when writing edges, with n the
      // socket's position in the node view's list.
      out << "<td port=\"i" << i << "\" align=\"left\">"
          << socketLabel(node.inputs[i], node.inputTypes, i, true) << "</td>";
    } else {
      out << "<td></td>";
    }
    if (i < node.outputs.size()) {
      out << "<td port=\"o" << i << "\" align=\"right\">"
          << socketLabel(node.outputs[i], node.outputTypes, i, false) << "</td>";
    } else {
      out << "<td></td>";
    }
    out << "</tr>\n";
  }
}

void writeNode(std::ostream &out, std::size_t index, const NodeView &node) {
  const char *ink = node.faint ? kFaintInk : kInk;
  // Faint is checked first, so a node marked both faint and root takes the faint header.
  const char *header = node.faint ? kFaintHeader : node.root ? kRootHeader : kHeader;
  out << "  \"" << nodeId(index) << "\" [id=\"" << nodeId(index) << "\"";
  // The warning also becomes the node's tooltip, besides its own row at the bottom.
  if (!node.warning.empty()) out << " tooltip=\"" << escapeMarkup(node.warning) << "\"";
  out << " label=<\n    <table border=\"1\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"3\" "
         "color=\""
      << ink << "\">\n    <tr><td colspan=\"2\" bgcolor=\"" << header << "\"><font color=\"" << ink
      << "\"><b>" << escapeMarkup(node.name) << "</b><br/><font point-size=\"8\">"
      << escapeMarkup(node.kind) << "</font></font></td></tr>\n";
  for (const std::string &setting : node.settings) {
    row(out,
        "<font point-size=\"9\" color=\"" + std::string(ink) + "\"><i>" + escapeMarkup(setting) +
            "</i></font>",
        " align=\"left\"");
  }
  // The rows run settings, then sockets, then notes, then the warning.
  writeSockets(out, node);
  for (const std::string &note : node.notes) {
    row(out,
        "<font point-size=\"9\" color=\"" + std::string(ink) + "\">" + escapeMarkup(note) +
            "</font>",
        " align=\"left\"");
  }
  if (!node.warning.empty()) {
    // The temporary attribute string lives until row returns, so passing its c_str() is valid for
    // the call.
    row(out,
        "<font point-size=\"9\" color=\"" + std::string(kWarningInk) +
            "\">Pattern Check: " + escapeMarkup(node.warning) + "</font>",
        (" align=\"left\" bgcolor=\"" + std::string(kWarning) + "\"").c_str());
  }
  out << "    </table>>";
  // Also greys the label text outside the table's own font colours.
  if (node.faint) out << " fontcolor=\"" << kFaintInk << "\"";
  out << "];\n";
}

// The port of a socket by its name: inputs "i<n>", outputs "o<n>", in the
// order the node view lists them.
std::string port(const std::vector<std::string> &sockets, const std::string &name, char side) {
  // The first socket with that name wins, so its index matches the position writeSockets gave it.
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    if (sockets[i] == name) return std::string(1, side) + std::to_string(i);
  }
  return {};
}

// The socket colours the drawing uses, in one box of their own.
void writeLegend(std::ostream &out, const GraphView &graph) {
  // Pointers into the static table stay valid for the whole function.
  std::vector<const SocketColour *> used;
  for (const SocketColour &entry : kSocketColours) {
    // A colour is listed only if at least one node's input or output types use it.
    const bool seen = std::any_of(graph.nodes.begin(), graph.nodes.end(), [&](const NodeView &n) {
      return std::count(n.inputTypes.begin(), n.inputTypes.end(), entry.type) +
                 std::count(n.outputTypes.begin(), n.outputTypes.end(), entry.type) >
             0;
    });
    if (seen) used.push_back(&entry);
  }
  // No legend node at all when no socket type is in the table.
  if (used.empty()) return;
  out << "  \"legend\" [id=\"legend\" label=<\n    <table border=\"1\" cellborder=\"0\" "
         "cellspacing=\"0\" cellpadding=\"2\" color=\"#c0c0c0\">\n"
         "    <tr><td align=\"left\"><font point-size=\"9\"><b>Sockets</b></font></td></tr>\n";
  for (const SocketColour *entry : used) {
    out << "    <tr><td align=\"left\"><font point-size=\"9\"><font color=\"" << entry->colour
        << "\">&#9679;</font> " << entry->type << "</font></td></tr>\n";
  }
  out << "    </table>>];\n";
}

}  // namespace

std::string toDot(const GraphView &graph) {
  std::ostringstream out;
  out << "digraph \"graph\" {\n"
      << "  graph [rankdir=LR, charset=\"UTF-8\", fontname=\"Helvetica\", fontsize=12, "
         "labelloc=t, label=<"
      << escapeMarkup(graph.caption) << ">];\n"
      << "  node [shape=plaintext, fontname=\"Helvetica\", fontsize=10];\n"
      << "  edge [color=\"#505050\", arrowsize=0.6];\n";
  // emplace keeps the first index if two nodes share a name, so links to that name go to the first
  // one.
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    index.emplace(graph.nodes[i].name, i);
    writeNode(out, i, graph.nodes[i]);
  }
  writeLegend(out, graph);
  for (std::size_t i = 0; i < graph.links.size(); ++i) {
    const LinkView &link = graph.links[i];
    // at() throws std::out_of_range if a link names a node that is not in the view.
    const std::size_t from = index.at(link.fromNode), to = index.at(link.toNode);
    const NodeView &source = graph.nodes[from], &target = graph.nodes[to];
    // Edges leave the east side of the output cell and enter the west side of the input cell,
    // matching rankdir=LR.
    out << "  \"" << nodeId(from) << "\":" << port(source.outputs, link.fromOutput, 'o')
        << ":e -> \"" << nodeId(to) << "\":" << port(target.inputs, link.toInput, 'i')
        << ":w [id=\"link-" << i << "\"";
    // A link is as faint as its source node.
    if (source.faint) out << " color=\"" << kFaintInk << "\"";
    out << "];\n";
  }
  out << "}\n";
  return out.str();
}

}  // namespace host::view
