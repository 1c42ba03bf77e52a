#include "host/view/report_page.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/view/text_escapes.h"

namespace host::view {
namespace {

// Nothing but the page's own style and its embedded pictures may load: the
// page reads the same offline and runs nothing.
constexpr const char *kPolicy = "default-src 'none'; img-src data:; style-src 'unsafe-inline'";

constexpr const char *kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #202020; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
h2 { border-bottom: 1px solid #ccc; margin-top: 1.6em; }
h3 { margin-bottom: 0.3em; }
.kind { color: #777; font-weight: normal; font-size: 0.85em; }
.pictures, .pair { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
figure { margin: 0; }
figcaption { color: #555; font-size: 0.9em; }
img { border: 1px solid #ddd; max-width: 100%; }
img.mask { image-rendering: pixelated; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 2px 10px 2px 0; vertical-align: top; }
th { border-bottom: 1px solid #ccc; }
.yes { color: #1a7f1a; font-weight: bold; }
.no { color: #a33; font-weight: bold; }
.note { color: #555; }
)";

std::string text(const std::string &value) {
  return escapeMarkup(value);
}

void picture(std::ostream &out, const EmbeddedPicture &picture, const std::string &alt,
             const char *cssClass = nullptr) {
  out << "<img";
  if (cssClass) out << " class=\"" << cssClass << "\"";
  out << " alt=\"" << text(alt) << "\"";
  if (picture.width > 0) out << " width=\"" << picture.width << "\"";
  if (picture.height > 0) out << " height=\"" << picture.height << "\"";
  out << " src=\"data:" << picture.mime << ";base64," << base64(picture.bytes) << "\">";
}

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

std::string yesNo(bool yes, const char *whenYes, const char *whenNo) {
  return std::string("<span class=\"") + (yes ? "yes\">" : "no\">") + (yes ? whenYes : whenNo) +
         "</span>";
}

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

void writePictures(std::ostream &out, const ReportPage &page) {
  out << "<div class=\"pictures\">\n<figure>";
  picture(out, page.render, "The render");
  out << "<figcaption>The render</figcaption></figure>\n<figure>";
  if (page.graph.bytes.empty()) {
    out << "<p class=\"note\">" << text(page.graphMissing) << "</p>";
  } else {
    picture(out, page.graph, "The global graph");
  }
  out << "<figcaption>The global graph; faint nodes reach no root input</figcaption></figure>\n"
      << "</div>\n";
}

void writeSurfaces(std::ostream &out, const explain::Report &report) {
  out << "<h2>Surfaces</h2>\n<table><tr><th>Object</th><th>Surface</th><th>Override</th>"
         "<th>What it changes</th></tr>\n";
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      out << "<tr><td>" << text(object.name) << "</td><td>" << text(surface.surface) << "</td><td>"
          << yesNo(surface.reached, "reaches it", "does not reach it");
      if (!surface.why.empty()) out << " <span class=\"note\">" << text(surface.why) << "</span>";
      out << "</td><td>";
      bool first = true;
      for (const explain::Change &change : surface.changes) {
        if (!change.changed) continue;
        out << (first ? "" : "<br>") << text(change.input) << ": " << numbers(change.before)
            << " &rarr; " << numbers(change.after);
        first = false;
      }
      if (first && surface.reached) out << "<span class=\"note\">nothing</span>";
      out << "</td></tr>\n";
    }
  }
  out << "</table>\n";
}

void writeSelectionNode(std::ostream &out, const ReportPage &page, const std::string &node) {
  const explain::Report &report = page.report;
  std::string server;
  std::ostringstream rows;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      for (const explain::Verdict &verdict : surface.verdicts) {
        if (verdict.node != node) continue;
        server = verdict.server;
        rows << "<tr><td>" << text(object.name) << "</td><td>" << text(surface.surface)
             << "</td><td>" << yesNo(verdict.selected, "yes", "no") << "</td><td>"
             << text(verdict.reason) << "</td></tr>\n";
      }
    }
  }
  out << "<h3>" << text(node) << " <span class=\"kind\">" << text(server) << "</span></h3>\n"
      << "<div class=\"pair\">";
  if (auto mask = page.masks.find(node); mask != page.masks.end()) {
    out << "<figure>";
    picture(out, mask->second, "Mask of " + node, "mask");
    out << "<figcaption>Selected: white</figcaption></figure>";
  }
  out << "<table><tr><th>Object</th><th>Surface</th><th>Selected</th><th>Why</th></tr>\n"
      << rows.str() << "</table></div>\n";
}

void writeLightGroup(std::ostream &out, const explain::LightGroupReport &group) {
  out << "<h3>" << (group.node.empty() ? "The master's global light group" : text(group.node))
      << " <span class=\"kind\">" << text(group.server) << "</span></h3>\n<p>";
  if (!group.filter.empty()) out << "Filter: " << text(group.filter) << ". ";
  if (!group.note.empty()) out << "<span class=\"note\">" << text(group.note) << "</span>";
  out << "</p>\n<table><tr><th>Light</th><th>Admitted</th><th>Why</th></tr>\n";
  // Admitted first, then excluded, each in the report's order.
  for (const bool admitted : {true, false}) {
    for (const explain::LightDecision &light : group.lights) {
      if (light.admitted != admitted) continue;
      out << "<tr><td>" << text(light.light) << "</td><td>"
          << yesNo(admitted, "admitted", "excluded") << "</td><td>" << text(light.reason)
          << "</td></tr>\n";
    }
  }
  out << "</table>\n";
}

std::vector<std::string> commentNodes(const explain::Report &report) {
  std::vector<std::string> names;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::CommentValue &value : object.comments) {
      if (std::find(names.begin(), names.end(), value.node) == names.end()) {
        names.push_back(value.node);
      }
    }
  }
  return names;
}

void writeCommentNode(std::ostream &out, const explain::Report &report, const std::string &node) {
  out << "<h3>" << text(node)
      << "</h3>\n<table><tr><th>Object</th><th>Value name</th>"
         "<th>Value</th><th>From</th></tr>\n";
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::CommentValue &value : object.comments) {
      if (value.node != node) continue;
      out << "<tr><td>" << text(object.name) << "</td><td>" << text(value.name) << "</td><td>"
          << numbers(value.value) << "</td><td>" << text(value.source) << "</td></tr>\n";
    }
  }
  out << "</table>\n";
}

}  // namespace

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
  writePictures(out, page);
  writeSurfaces(out, report);

  const std::vector<std::string> selections = selectionNodes(report);
  if (!selections.empty()) {
    out << "<h2>Selection nodes</h2>\n";
    for (const std::string &node : selections) writeSelectionNode(out, page, node);
  }
  if (!report.lightGroups.empty()) {
    out << "<h2>Light groups</h2>\n";
    for (const explain::LightGroupReport &group : report.lightGroups) writeLightGroup(out, group);
  }
  const std::vector<std::string> comments = commentNodes(report);
  if (!comments.empty()) {
    out << "<h2>Comment nodes</h2>\n";
    for (const std::string &node : comments) writeCommentNode(out, report, node);
  }
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace host::view
