/*
 * Writes the report as one self-contained HTML page. It holds a summary, a contents list, the
 * before and after renders with their difference and a CSS wipe, and the graph picture. A table of
 * surfaces follows, then a section for each selection node, light group and comment node.
 * writeReportPage calls the writers in page order. The contents list and the section writers use
 * the same indices, so the anchors "selection-N", "light-group-N" and "comment-N" match. Pictures
 * are embedded as base64 data URLs, the only image source the policy allows. Long tables stop at
 * fixed caps and say how many rows were left out.
 */
#include "host/view/report_page.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/view/node_names.h"
#include "host/view/text_escapes.h"

namespace host::view {
namespace {

// Nothing but the page's own style and its embedded pictures may load: the
// page reads the same offline and runs nothing.
constexpr const char *kPolicy = "default-src 'none'; img-src data:; style-src 'unsafe-inline'";

// The wipe's before box is resizable horizontally, starts at half the width and hides its
// overflow. Dragging its corner therefore moves the cut without a script, since CSS resize needs
// overflow other than visible.
constexpr const char *kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #202020; max-width: 1600px; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
h2 { border-bottom: 1px solid #ccc; margin-top: 1.6em; }
h3 { margin-bottom: 0.3em; }
.kind { color: #555; font-weight: normal; font-size: 0.85em; }
nav ul { margin: 0.3em 0; padding-left: 1.2em; columns: 3; }
.trio { display: grid; grid-template-columns: repeat(3, minmax(0, 1fr)); gap: 1em; }
.trio img { width: 100%; height: auto; }
.pair { display: grid; grid-template-columns: minmax(0, 400px) minmax(0, 1fr); gap: 1.5em;
  align-items: start; }
.pair img { width: 100%; height: auto; }
figure { margin: 0; }
figcaption { color: #555; font-size: 0.9em; }
img { border: 1px solid #ddd; max-width: 100%; }
img.graph { width: 100%; height: auto; }
.wipe { position: relative; display: inline-block; line-height: 0; border: 1px solid #ddd; }
/* Both pictures keep their own size, so that they still line up in a window
   narrower than the render. */
.wipe > img { display: block; border: 0; max-width: none; }
.wipe .before { position: absolute; top: 0; left: 0; bottom: 0; width: 50%; min-width: 8px;
  max-width: 100%; overflow: hidden; resize: horizontal; border-right: 2px solid #fff;
  box-shadow: 1px 0 0 #000; }
.wipe .before img { max-width: none; border: 0; }
.wipe .label { position: absolute; top: 6px; font: 12px system-ui, sans-serif; line-height: 1.4;
  background: rgba(0, 0, 0, 0.65); color: #fff; padding: 1px 6px; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 2px 10px 2px 0; vertical-align: top; }
th { border-bottom: 1px solid #ccc; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
.swatch { display: inline-block; width: 1.6em; height: 1em; border: 1px solid #888;
  vertical-align: middle; }
.yes { color: #1a7f1a; font-weight: bold; }
.no { color: #a33; font-weight: bold; }
.note { color: #555; }
.unused { color: #a33; font-weight: normal; font-size: 0.85em; }
details summary { cursor: pointer; color: #555; }
)";

// Tables of a very large scene stay readable and the page stays small:
// past these, rows are left out and the page says how many.
constexpr std::size_t kMostSurfaceRows = 300;
// Caps names per list and groups per cell in the "Where" column and in merged reasons.
constexpr std::size_t kMostNamesInAGroup = 8;
// Caps the object columns of a light group table.
constexpr std::size_t kMostLightColumns = 16;
// Caps rows per comment node table.
constexpr std::size_t kMostCommentRows = 300;

// Every scene-supplied string goes through this before reaching the page.
std::string text(const std::string &value) {
  return escapeMarkup(value);
}

// Size attributes are written only when positive, leaving the browser to take the size from the
// image otherwise.
void picture(std::ostream &out, const EmbeddedPicture &picture, const std::string &alt,
             const char *cssClass = nullptr) {
  out << "<img";
  if (cssClass) out << " class=\"" << cssClass << "\"";
  out << " alt=\"" << text(alt) << "\"";
  if (picture.width > 0) out << " width=\"" << picture.width << "\"";
  if (picture.height > 0) out << " height=\"" << picture.height << "\"";
  out << " src=\"data:" << picture.mime << ";base64," << base64(picture.bytes) << "\">";
}

// Each value uses %g, six significant digits. For example, {0.5, 1, 0.1234567} gives "0.5, 1,
// 0.123457".
std::string numbers(const std::vector<double> &values) {
  std::string joined;
  for (const double value : values) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    if (!joined.empty()) joined += ", ";
    joined += number;
  }
  return joined;
}

// For example, fixed(2.345, 1) gives "2.3" or "2.4" depending on the double's binary value, as
// printf rounds it.
std::string fixed(double value, int decimals) {
  char number[32];
  std::snprintf(number, sizeof number, "%.*f", decimals, value);
  return number;
}

std::string yesNo(bool yes, const char *whenYes, const char *whenNo) {
  return std::string("<span class=\"") + (yes ? "yes\">" : "no\">") + (yes ? whenYes : whenNo) +
         "</span>";
}

// For example, leftOut(12, "surfaces") reports "12 more surfaces left out…".
std::string leftOut(std::size_t count, const char *what) {
  return "<p class=\"note\">" + std::to_string(count) + " more " + what +
         " left out to keep the page readable.</p>\n";
}

// A share in whole percent that never rounds a change away: one changed
// pixel of 594 is "<1%", not "0%", and all but one ">99%", not "100%".
std::string share(std::size_t part, std::size_t whole) {
  // The checks multiply instead of dividing, so no rounding hides a small share. For example,
  // share(3, 400) gives "<1%" because 300 < 400, and share(397, 400) gives ">99%" because 3·100 <
  // 400. share(1, 2) falls through to "50%".
  if (part > 0 && part * 100 < whole) return "&lt;1%";
  if (part < whole && (whole - part) * 100 < whole) return "&gt;99%";
  return fixed(100.0 * double(part) / double(whole), 0) + "%";
}

// Without a master the summary says nothing is overridden. With one, it gives the master's and
// Global Shading's switches and, when set, the graph and its connected root inputs.
void writeSummary(std::ostream &out, const explain::Report &report) {
  out << "<p>Frame " << report.frame << ". ";
  if (!report.master) {
    out << "The scene has no Tessaline master: nothing is overridden.";
  } else {
    out << "Master " << (report.masterEnabled ? "on" : "off") << ", Global Shading Enabled "
        << (report.shadingEnabled ? "on" : "off") << ".";
    if (!report.graph.empty()) {
      out << " Global graph <q>" << text(report.graph) << "</q>";
      if (report.rootInputs.empty()) {
        out << " with no root input connected.";
      } else {
        out << " sets ";
        for (std::size_t i = 0; i < report.rootInputs.size(); ++i) {
          out << (i ? ", " : "") << text(report.rootInputs[i]);
        }
        out << ".";
      }
    }
  }
  out << "</p>\n";
}

// The contents list the sections in page order, with the same index each section writer gives its
// anchor.
void writeContents(std::ostream &out, const ReportPage &page,
                   const std::vector<std::string> &selections,
                   const std::vector<const explain::CommentValue *> &comments) {
  out << "<nav><strong>Contents</strong><ul>\n<li><a href=\"#compare\">Before and after</a></li>\n"
      << "<li><a href=\"#graph\">The global graph</a></li>\n"
      << "<li><a href=\"#surfaces\">Surfaces</a></li>\n";
  for (std::size_t i = 0; i < selections.size(); ++i) {
    out << "<li><a href=\"#selection-" << i << "\">" << text(selections[i]) << "</a></li>\n";
  }
  for (std::size_t i = 0; i < page.report.lightGroups.size(); ++i) {
    const explain::LightGroupReport &group = page.report.lightGroups[i];
    // An empty node name means the group belongs to the master itself.
    out << "<li><a href=\"#light-group-" << i << "\">"
        << (group.node.empty() ? "The master's global light group" : text(group.node))
        << "</a></li>\n";
  }
  for (std::size_t i = 0; i < comments.size(); ++i) {
    out << "<li><a href=\"#comment-" << i << "\">" << text(comments[i]->node) << "</a></li>\n";
  }
  out << "</ul></nav>\n";
}

// Without the override, with it and their difference side by side, then
// the two as a wipe: the render with the override, and over its left part
// the render without, cut where the user drags its edge (a box CSS lets
// the user resize: the page runs no script).
void writeComparison(std::ostream &out, const ReportPage &page) {
  out << "<h2 id=\"compare\">Before and after</h2>\n";
  // An empty "before" picture means no comparison was made. Only the render is shown, and
  // writeSurfaces leaves out its measured columns too.
  if (page.before.bytes.empty()) {
    out << "<p class=\"note\">Nothing to compare: the master is missing or switched off, or its "
           "&ldquo;Global Shading Enabled&rdquo; is off, so the render is the scene without the "
           "override.</p>\n<figure>";
    picture(out, page.render, "The render");
    out << "<figcaption>The render</figcaption></figure>\n";
    return;
  }
  out << "<div class=\"trio\">\n<figure>";
  picture(out, page.before, "The render without the override");
  out << "<figcaption>Without the override (the master switched off)</figcaption></figure>\n"
      << "<figure>";
  picture(out, page.render, "The render with the override");
  out << "<figcaption>With the override</figcaption></figure>\n<figure>";
  picture(out, page.difference, "The difference of the two renders");
  // The gain is printed with %g, so a gain of 4 reads "4× brighter".
  out << "<figcaption>Difference, " << numbers({page.differenceGain})
      << "&times; brighter; black where nothing changes</figcaption></figure>\n</div>\n";
  // The render with the override lies underneath, and the render without it sits in the resizable
  // box on top. Both keep their natural size so the pixels line up.
  out << "<h3>Wipe</h3>\n<figure><div class=\"wipe\">";
  picture(out, page.render, "With the override");
  out << "<div class=\"before\">";
  picture(out, page.before, "Without the override");
  out << "</div><span class=\"label\" style=\"left: 6px\">without</span>"
      << "<span class=\"label\" style=\"right: 6px\">with</span></div>"
      << "<figcaption>Drag the grip at the bottom of the line to move the wipe: left of it "
         "without the override, right of it with it.</figcaption></figure>\n";
}

void writeGraph(std::ostream &out, const ReportPage &page) {
  out << "<h2 id=\"graph\">The global graph</h2>\n<figure>";
  // When there is no graph picture, the note explaining why is shown in its place.
  if (page.graph.bytes.empty()) {
    out << "<p class=\"note\">" << text(page.graphMissing) << "</p>";
  } else {
    picture(out, page.graph, "The global graph", "graph");
  }
  out << "<figcaption>Each node with its settings and what it does at this frame; faint nodes "
         "reach no root input</figcaption></figure>\n";
}

// Shows the colour both as the fill and, in the tooltip, as its three levels.
std::string swatch(const std::array<int, 3> &colour) {
  return "<span class=\"swatch\" title=\"" + std::to_string(colour[0]) + " " +
         std::to_string(colour[1]) + " " + std::to_string(colour[2]) +
         "\" style=\"background: rgb(" + std::to_string(colour[0]) + "," +
         std::to_string(colour[1]) + "," + std::to_string(colour[2]) + ")\"></span>";
}

// The first change whose object and surface names both match. Names are the only link between the
// report and the measured changes.
const SurfaceChange *changeOf(const ReportPage &page, const std::string &object,
                              const std::string &surface) {
  for (const SurfaceChange &change : page.changes) {
    if (change.object == object && change.surface == surface) return &change;
  }
  return nullptr;
}

void writeProbe(std::ostream &out, const explain::SurfaceReport &surface) {
  bool any = false;
  std::ostringstream values;
  for (const explain::Change &change : surface.changes) {
    values << (any ? "<br>" : "") << text(change.input) << ": " << numbers(change.before)
           << " &rarr; " << numbers(change.after) << (change.changed ? "" : " (unchanged)");
    any = true;
  }
  // A surface with no recorded changes gets an empty Detail cell.
  if (!any) return;
  out << "<details><summary>probe</summary>In the shading record at one point, the middle of "
         "polygon "
      << surface.probePolygon
      << " (the surface's first), before the override's shaders and after:<br>" << values.str()
      << "</details>";
}

void writeSurfaces(std::ostream &out, const ReportPage &page) {
  const explain::Report &report = page.report;
  // The measured columns appear only when the before picture exists, matching writeComparison.
  const bool measured = !page.before.bytes.empty();
  out << "<h2 id=\"surfaces\">Surfaces</h2>\n";
  if (measured) {
    out << "<p class=\"note\">What changes is measured on the two renders above: the pixels "
           "whose centre sees the surface, those that differ by a level or more, and by how "
           "many levels (0&ndash;255, the mean over the changed pixels and the three "
           "channels).</p>\n";
  }
  out << "<table><tr><th>Object</th><th>Surface</th><th>Override</th>";
  if (measured) {
    out << "<th>Pixels changed</th><th>Mean change</th><th>Before &rarr; after</th>";
  }
  out << "<th>Detail</th></tr>\n";
  std::size_t rows = 0, total = 0;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      // total keeps counting past the cap, so the note below can say how many rows were dropped.
      if (++total > kMostSurfaceRows) continue;
      ++rows;
      out << "<tr><td>" << text(object.name) << "</td><td>" << text(surface.surface) << "</td><td>"
          << yesNo(surface.reached, "reaches it", "does not reach it");
      if (!surface.why.empty()) out << " <span class=\"note\">" << text(surface.why) << "</span>";
      out << "</td>";
      if (measured) {
        const SurfaceChange *change = changeOf(page, object.name, surface.surface);
        // No change entry means no pixel centre saw that surface.
        if (!change) {
          out << "<td colspan=\"3\" class=\"note\">not seen in the render</td>";
        } else if (change->changed == 0) {
          out << "<td class=\"n\">0 of " << change->pixels << "</td><td class=\"note\">nothing"
              << "</td><td>" << swatch(change->after) << "</td>";
        } else {
          // changed > 0 here, so pixels > 0 and share() does not divide by zero.
          out << "<td class=\"n\">" << change->changed << " of " << change->pixels << " ("
              << share(change->changed, change->pixels) << ")</td><td class=\"n\">"
              << fixed(change->meanLevels, 1) << " levels</td><td>" << swatch(change->before)
              << " &rarr; " << swatch(change->after) << "</td>";
        }
      }
      out << "<td>";
      writeProbe(out, surface);
      out << "</td></tr>\n";
    }
  }
  out << "</table>\n";
  if (total > rows) out << leftOut(total - rows, "surfaces");
}

// "Glass_Jar, Metal_Lid on Jar_1, Jar_2, ...": the surfaces of one group of
// verdicts, those that share their objects written once.
std::string whereText(const std::vector<std::pair<std::string, std::string>> &places) {
  // Surfaces in first-seen order, each with its objects. For example, (Jar_1, Glass_Jar), (Jar_1,
  // Metal_Lid), (Jar_2, Glass_Jar), (Jar_2, Metal_Lid) give Glass_Jar: [Jar_1, Jar_2] and
  // Metal_Lid: [Jar_1, Jar_2].
  std::vector<std::pair<std::string, std::vector<std::string>>> bySurface;
  // Named pairs, not structured bindings: a lambda may not capture those
  // before C++20, and clang refuses it.
  for (const auto &place : places) {
    const std::string &object = place.first;
    const std::string &surface = place.second;
    auto found = std::find_if(bySurface.begin(), bySurface.end(),
                              [&](const auto &entry) { return entry.first == surface; });
    if (found == bySurface.end()) {
      bySurface.push_back({surface, {}});
      found = bySurface.end() - 1;
    }
    found->second.push_back(object);
  }
  // Surfaces whose object lists are equal as ordered vectors share one group. The example above
  // becomes "Glass_Jar, Metal_Lid on Jar_1, Jar_2". The same objects in a different order form a
  // separate group.
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> byObjects;
  for (const auto &group : bySurface) {
    const std::string &surface = group.first;
    const std::vector<std::string> &objects = group.second;
    auto found = std::find_if(byObjects.begin(), byObjects.end(),
                              [&](const auto &entry) { return entry.first == objects; });
    if (found == byObjects.end()) {
      byObjects.push_back({objects, {}});
      found = byObjects.end() - 1;
    }
    found->second.push_back(surface);
  }
  // Escapes each name and shows at most kMostNamesInAGroup of them. For example, 10 names give the
  // first 8 and " and 2 more".
  const auto list = [](const std::vector<std::string> &names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size() && i < kMostNamesInAGroup; ++i) {
      joined += (i ? ", " : "") + text(names[i]);
    }
    if (names.size() > kMostNamesInAGroup) {
      joined += " and " + std::to_string(names.size() - kMostNamesInAGroup) + " more";
    }
    return joined;
  };
  std::string where;
  // Groups past the cap are summed into one closing line.
  for (std::size_t i = 0; i < byObjects.size() && i < kMostNamesInAGroup; ++i) {
    where += (i ? "<br>" : "") + list(byObjects[i].second) + " on " + list(byObjects[i].first);
  }
  if (byObjects.size() > kMostNamesInAGroup) {
    where += "<br>and " + std::to_string(byObjects.size() - kMostNamesInAGroup) +
             " more groups of surfaces";
  }
  return where;
}

// Marks that stand for a name in a reason shared by several surfaces.
constexpr const char *kSurfaceMark = "\x01";
// Control bytes that the reasons' own text is expected not to hold. writeSelectionNode checks
// before using them.
constexpr const char *kObjectMark = "\x02";

// Replaces every "name", quoted as the reasons quote names, by `mark`.
bool replaceQuoted(std::string &reason, const std::string &name, const char *mark) {
  // An empty name would match every pair of adjacent quotes, so it is never replaced.
  if (name.empty()) return false;
  const std::string quotedName = '"' + name + '"';
  bool any = false;
  // The search resumes one past the match, which is just after the one-byte mark that replaced it.
  for (std::size_t at = reason.find(quotedName); at != std::string::npos;
       at = reason.find(quotedName, at + 1)) {
    reason.replace(at, quotedName.size(), mark);
    any = true;
  }
  return any;
}

void addOnce(std::vector<std::string> &names, const std::string &name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// A shared reason with each mark written as the names it stands for:
// "\"Glass_Jar\" or \"Metal_Lid\"". Escaped for the page.
std::string reasonText(const std::string &key, const std::vector<std::string> &surfaces,
                       const std::vector<std::string> &objects) {
  // Quotes each name and joins with commas and a final "or". For example, [a, b, c] gives "a", "b"
  // or "c". With more than 8 names, every join is a comma and " or N more" follows.
  const auto alternatives = [](const std::vector<std::string> &names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size() && i < kMostNamesInAGroup; ++i) {
      joined +=
          std::string(i ? (i + 1 == names.size() ? " or " : ", ") : "") + "\"" + names[i] + "\"";
    }
    if (names.size() > kMostNamesInAGroup) {
      joined += " or " + std::to_string(names.size() - kMostNamesInAGroup) + " more";
    }
    return joined;
  };
  std::string reason;
  // Each mark byte expands to the full list of names it stood for.
  for (const char c : key) {
    if (c == kSurfaceMark[0]) {
      reason += alternatives(surfaces);
    } else if (c == kObjectMark[0]) {
      reason += alternatives(objects);
    } else {
      reason += c;
    }
  }
  // Escaping happens once, on the finished reason, so the names inside are inserted unescaped
  // above.
  return text(reason);
}

void writeSelectionNode(std::ostream &out, const ReportPage &page, const std::string &node,
                        std::size_t index) {
  const explain::Report &report = page.report;
  // Taken from the verdicts: the last one seen for this node names the server shown beside it.
  std::string server;
  // One row for each answer and reason, the surfaces it holds for after it.
  // Reasons that differ only in the surface's or the object's own name
  // ("surface name \"Glass_Jar\" matches ...") say the same: they share a
  // row that names them all.
  struct Group {
    // Groups with equal keys but different answers stay apart.
    bool selected;
    // The reason with the surface's and object's quoted names replaced by marks.
    std::string key;
    std::vector<std::string> surfaces, objects;  // the names the reason spoke of
    // Every (object, surface) pair the reason applies to, in report order, for the Where column.
    std::vector<std::pair<std::string, std::string>> places;
  };
  std::vector<Group> groups;
  std::size_t selected = 0, decided = 0;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      for (const explain::Verdict &verdict : surface.verdicts) {
        if (verdict.node != node) continue;
        server = verdict.server;
        ++decided;
        if (verdict.selected) ++selected;
        std::string key = verdict.reason;
        // A reason holding a mark's own byte is kept whole.
        const bool markable = key.find_first_of("\x01\x02") == std::string::npos;
        // The surface is replaced first. If the object has the same name, its quotes are already
        // gone and namesObject stays false.
        const bool namesSurface = markable && replaceQuoted(key, surface.surface, kSurfaceMark);
        const bool namesObject = markable && replaceQuoted(key, object.name, kObjectMark);
        // Verdicts whose marked reasons match, with the same answer, join one group whatever
        // surface or object they came from.
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group &group) {
          return group.selected == verdict.selected && group.key == key;
        });
        if (found == groups.end()) {
          groups.push_back({verdict.selected, key, {}, {}, {}});
          found = groups.end() - 1;
        }
        if (namesSurface) addOnce(found->surfaces, surface.surface);
        if (namesObject) addOnce(found->objects, object.name);
        found->places.push_back({object.name, surface.surface});
      }
    }
  }
  // Selected groups come first. The stable sort keeps first-seen order within each answer.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group &a, const Group &b) { return a.selected > b.selected; });
  out << "<h3 id=\"selection-" << index << "\">" << text(node) << " <span class=\"kind\">"
      << text(menuName(server)) << "</span></h3>\n<p>Selects " << selected << " of " << decided
      << " surfaces on objects.</p>\n<div class=\"pair\">";
  // A mask picture is optional per node.
  if (auto mask = page.masks.find(node); mask != page.masks.end()) {
    out << "<figure>";
    picture(out, mask->second, "Mask of " + node, "mask");
    out << "<figcaption>The mask over the render: selected lit, the rest dimmed</figcaption>"
           "</figure>";
  } else {
    // The empty cell keeps the two-column grid, so the table stays in its column.
    out << "<div></div>";
  }
  out << "<table><tr><th>Selected</th><th>Why</th><th>Where</th></tr>\n";
  for (const Group &group : groups) {
    out << "<tr><td>" << yesNo(group.selected, "selects", "leaves out") << "</td><td>"
        << reasonText(group.key, group.surfaces, group.objects) << "</td><td>"
        << whereText(group.places) << "</td></tr>\n";
  }
  out << "</table></div>\n";
}

// Which lights reach which objects through the group: a light the group
// admits lights the surfaces of an object that the override reaches.
void writeLightGroup(std::ostream &out, const explain::Report &report,
                     const explain::LightGroupReport &group, std::size_t index) {
  out << "<h3 id=\"light-group-" << index << "\">"
      << (group.node.empty() ? "The master's global light group" : text(group.node))
      << " <span class=\"kind\">" << text(menuName(group.server)) << "</span>";
  if (!group.inUse) out << " <span class=\"unused\">not in use</span>";
  out << "</h3>\n<p>";
  if (!group.filter.empty()) out << "Filter: " << text(group.filter) << ". ";
  if (!group.note.empty()) out << "<span class=\"note\">" << text(group.note) << "</span>";
  out << "</p>\n";
  // A group with no lights ends after its heading and notes, with no table.
  if (group.lights.empty()) return;
  if (!group.inUse) {
    out << "<p class=\"note\">Nothing applies this group: its lights reach no surface through "
           "it.</p>\n";
  }
  // Columns are the objects with at least one reached surface, up to kMostLightColumns.
  // reachedObjects counts them all for the closing note.
  std::vector<const explain::ObjectReport *> objects;
  std::size_t reachedObjects = 0;
  for (const explain::ObjectReport &object : report.objects) {
    const bool reached = std::any_of(object.surfaces.begin(), object.surfaces.end(),
                                     [](const explain::SurfaceReport &s) { return s.reached; });
    if (!reached) continue;
    ++reachedObjects;
    if (objects.size() < kMostLightColumns) objects.push_back(&object);
  }
  out << "<table><tr><th>Light</th><th>Admitted</th><th>Why</th>";
  for (const explain::ObjectReport *object : objects)
    out << "<th>" << text(object->name) << "</th>";
  out << "</tr>\n";
  // Admitted first, then excluded, each in the report's order.
  for (const bool admitted : {true, false}) {
    for (const explain::LightDecision &light : group.lights) {
      if (light.admitted != admitted) continue;
      out << "<tr><td>" << text(light.light) << "</td><td>"
          << yesNo(admitted, "admitted", "excluded") << "</td><td>" << text(light.reason)
          << "</td>";
      for (std::size_t i = 0; i < objects.size(); ++i) {
        // The mark depends only on the light and whether the group is in use, so every column of a
        // row shows the same mark.
        out << "<td>"
            << (admitted && group.inUse ? "&#10003;" : "<span class=\"note\">&ndash;</span>")
            << "</td>";
      }
      out << "</tr>\n";
    }
  }
  out << "</table>\n";
  if (reachedObjects > objects.size()) {
    out << leftOut(reachedObjects - objects.size(), "objects (columns)");
  }
}

// Each comment node by the first value it gave, which names it and its kind.
std::vector<const explain::CommentValue *> commentNodes(const explain::Report &report) {
  // The pointers refer into the report, which must outlive their use by writeReportPage.
  std::vector<const explain::CommentValue *> nodes;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::CommentValue &value : object.comments) {
      // A node is kept by its first value only, in report order, so its index matches its contents
      // entry and its section.
      if (std::none_of(nodes.begin(), nodes.end(), [&](const explain::CommentValue *known) {
            return known->node == value.node;
          })) {
        nodes.push_back(&value);
      }
    }
  }
  return nodes;
}

void writeCommentNode(std::ostream &out, const explain::Report &report,
                      const explain::CommentValue &first, std::size_t index) {
  const std::string &node = first.node;
  out << "<h3 id=\"comment-" << index << "\">" << text(node) << " <span class=\"kind\">"
      << text(menuName(first.server))
      << "</span></h3>\n<table><tr><th>Object</th><th>Value name</th>"
         "<th>Value</th><th>From</th></tr>\n";
  std::size_t rows = 0, total = 0;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::CommentValue &value : object.comments) {
      if (value.node != node) continue;
      // As with surfaces, total goes on counting past the cap for the closing note.
      if (++total > kMostCommentRows) continue;
      ++rows;
      out << "<tr><td>" << text(object.name) << "</td><td>" << text(value.name) << "</td><td>"
          << numbers(value.value) << "</td><td>" << text(value.source) << "</td></tr>\n";
    }
  }
  out << "</table>\n";
  if (total > rows) out << leftOut(total - rows, "objects");
}

}  // namespace

// Every node named by any verdict, in first-seen order. The order gives each node its contents
// entry and its section index.
std::vector<std::string> selectionNodes(const explain::Report &report) {
  std::vector<std::string> names;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      for (const explain::Verdict &verdict : surface.verdicts) {
        if (std::find(names.begin(), names.end(), verdict.node) == names.end()) {
          names.push_back(verdict.node);
        }
      }
    }
  }
  return names;
}

std::string writeReportPage(const ReportPage &page) {
  const explain::Report &report = page.report;
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"" << kPolicy << "\">\n"
      << "<title>" << text(report.scene) << " - tessaline report</title>\n"
      << "<style>" << kStyle << "</style>\n</head>\n<body>\n"
      << "<h1>" << text(report.scene) << "</h1>\n";
  writeSummary(out, report);
  // Both lists are computed once and shared by the contents and the sections, so indices and
  // anchors agree.
  const std::vector<std::string> selections = selectionNodes(report);
  const std::vector<const explain::CommentValue *> comments = commentNodes(report);
  writeContents(out, page, selections, comments);
  writeComparison(out, page);
  writeGraph(out, page);
  writeSurfaces(out, page);
  // A section heading is written only when it has at least one entry.
  if (!selections.empty()) {
    out << "<h2>Selection nodes</h2>\n";
    for (std::size_t i = 0; i < selections.size(); ++i) {
      writeSelectionNode(out, page, selections[i], i);
    }
  }
  if (!report.lightGroups.empty()) {
    out << "<h2>Light groups</h2>\n";
    for (std::size_t i = 0; i < report.lightGroups.size(); ++i) {
      writeLightGroup(out, report, report.lightGroups[i], i);
    }
  }
  if (!comments.empty()) {
    out << "<h2>Comment nodes</h2>\n";
    for (std::size_t i = 0; i < comments.size(); ++i) {
      writeCommentNode(out, report, *comments[i], i);
    }
  }
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace host::view
