// The `report` page: one self-contained HTML file that shows a scene's
// render, its global graph and what every rule does, with the explain
// report's reasons.
#ifndef HOST_VIEW_REPORT_PAGE_H
#define HOST_VIEW_REPORT_PAGE_H

#include <map>
#include <string>
#include <vector>

#include "host/explain/report.h"
#include "host/view/render_comparison.h"

namespace host::view {

// An embedded picture: its file's bytes and its MIME type.
struct EmbeddedPicture {
  std::string mime;  // "image/png", "image/svg+xml"
  std::string bytes;
  int width = 0, height = 0;  // 0: as the picture says
};

struct ReportPage {
  explain::Report report;
  EmbeddedPicture render;  // with the override
  // The same frame with the master switched off, at the same samples, and
  // the difference of the two; empty bytes when there is nothing to compare
  // (no master, or the master already off).
  EmbeddedPicture before, difference;
  double differenceGain = 1;  // how much brighter than the levels' difference it is drawn
  // Measured on the two renders, for the surfaces they show.
  std::vector<SurfaceChange> changes;
  // The global graph's picture; empty bytes with `graphMissing` saying why.
  EmbeddedPicture graph;
  std::string graphMissing;
  // Selection node name -> its mask laid over the render (maskOver), at the
  // render's size.
  std::map<std::string, EmbeddedPicture> masks;
};

// The page as HTML5 text. Pictures are data: URLs, the style is inline and
// the page's policy forbids scripts and any other source, so it reads the
// same offline in any browser. Every text from the scene is escaped.
std::string writeReportPage(const ReportPage &page);

// The selection nodes the report speaks of (Filter and Boolean Logic), in
// the order their verdicts first appear.
std::vector<std::string> selectionNodes(const explain::Report &report);

}  // namespace host::view

#endif
