#include "host/view/graphviz.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#ifdef HOST_HAVE_GRAPHVIZ
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif
#ifdef HOST_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace host::view {
namespace {

std::string lowerExtension(const std::string &path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension;
}

#ifdef HOST_HAVE_GRAPHVIZ
// Graphviz reports through a callback; the last report becomes the reason
// a drawing failed.
std::string lastGraphvizError;

int keepError(char *message) {
  lastGraphvizError = message ? message : "";
  while (!lastGraphvizError.empty() &&
         std::isspace(static_cast<unsigned char>(lastGraphvizError.back()))) {
    lastGraphvizError.pop_back();
  }
  return 0;
}

[[noreturn]] void refused(const std::string &what) {
  throw std::runtime_error("Graphviz " + what +
                           (lastGraphvizError.empty() ? "" : ": " + lastGraphvizError));
}

// At Graphviz's 96 dots per inch, at most 3840 pixels a side.
char kLargestPng[] = "40,40";

// One Graphviz context for the process, never freed. Graphviz's text
// layout plug-in keeps a pointer to the last font name it measured, and that
// name belongs to the context: a second context in the same process would
// have it compare against freed memory.
GVC_t *processContext() {
  static GVC_t *const context = gvContext();
  if (!context) refused("could not start");
  return context;
}

// Owns what one drawing takes from Graphviz.
class Drawing {
 public:
  explicit Drawing(const std::string &dot) : context_(processContext()) {
    graph_ = agmemread(dot.c_str());
    if (graph_ && !lastGraphvizError.empty()) {
      agclose(graph_);
      graph_ = nullptr;
    }
    if (!graph_) refused("could not read the graph");
  }
  ~Drawing() {
    if (laidOut_) gvFreeLayout(context_, graph_);
    if (graph_) agclose(graph_);
  }
  Drawing(const Drawing &) = delete;
  Drawing &operator=(const Drawing &) = delete;

  // A bitmap of a very large graph costs seconds and reads no better than
  // a smaller one: PNGs are kept within kLargestPng inches on each side (the
  // drawing is scaled down to fit, never up).
  void limitSize() { agattr(graph_, AGRAPH, const_cast<char *>("size"), kLargestPng); }

  // An error Graphviz reports without failing the call (a label it cannot
  // read, drawn as the node's id instead) fails the drawing too.
  std::string render(const char *format) {
    if (gvLayout(context_, graph_, "dot") != 0) refused("could not lay out the graph");
    laidOut_ = true;
    if (!lastGraphvizError.empty()) refused("could not lay out the graph");
    char *data = nullptr;
    unsigned int length = 0;
    if (gvRenderData(context_, graph_, format, &data, &length) != 0 || !data) {
      refused(std::string("could not draw ") + format + " (is its plugin installed?)");
    }
    if (!lastGraphvizError.empty()) {
      gvFreeRenderData(data);
      refused(std::string("could not draw ") + format);
    }
    std::string bytes(data, length);
    gvFreeRenderData(data);
    return bytes;
  }

 private:
  GVC_t *context_;
  Agraph_t *graph_ = nullptr;
  bool laidOut_ = false;
};
#endif

#ifdef HOST_HAVE_GRAPHVIZ
// Graphviz gives the drawing a fixed size in points; as wide as the window
// instead, never wider than drawn, its height following from the viewBox.
std::string fitToWindow(std::string svg) {
  const std::size_t start = svg.find("<svg ");
  if (start == std::string::npos) return svg;
  const std::size_t end = svg.find('>', start);
  const std::size_t width = svg.find("width=\"", start);
  if (width == std::string::npos || width > end) return svg;
  const std::size_t widthEnd = svg.find('"', width + 7);
  const std::string drawn = svg.substr(width + 7, widthEnd - width - 7);
  svg.replace(width, widthEnd + 1 - width,
              "width=\"100%\" style=\"max-width:" + drawn + "; height:auto\"");
  const std::size_t height = svg.find("height=\"", start);
  if (height != std::string::npos && height < svg.find('>', start)) {
    svg.erase(height, svg.find('"', height + 8) + 1 - height);
  }
  return svg;
}
#endif

}  // namespace

PictureFormat pictureFormatOf(const std::string &path) {
  const std::string extension = lowerExtension(path);
  if (extension == ".dot") return PictureFormat::Dot;
  if (extension == ".svg") return PictureFormat::Svg;
  if (extension == ".png") return PictureFormat::Png;
  throw std::invalid_argument(path + ": a graph picture is a .svg, .png or .dot file" +
                              (extension.empty() ? "" : " (not " + extension + ")"));
}

#ifdef HOST_HAVE_FONTCONFIG
// Graphviz draws a PNG's text with the fonts that fontconfig finds; with
// none, every letter comes out as an empty box and nothing reports it.
bool systemHasFonts() {
  if (!FcInit()) return false;
  const FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetSystem);
  return fonts && fonts->nfont > 0;
}
#endif

void checkCanDraw(PictureFormat format, const std::string &path) {
#ifdef HOST_HAVE_FONTCONFIG
  if (format == PictureFormat::Png && !systemHasFonts()) {
    throw std::runtime_error(path +
                             ": a PNG's labels need a font, and fontconfig finds none on this "
                             "system (on Debian: apt-get install fonts-dejavu-core); a .svg "
                             "leaves the fonts to its viewer");
  }
#endif
#ifndef HOST_HAVE_GRAPHVIZ
  if (format != PictureFormat::Dot) {
    throw std::runtime_error(path +
                             ": drawing a graph needs the Graphviz library, which this build "
                             "of tessaline-host lacks; write a .dot file and draw it with "
                             "Graphviz's dot");
  }
#endif
}

std::string draw(const std::string &dot, PictureFormat format) {
  if (format == PictureFormat::Dot) return dot;
#ifdef HOST_HAVE_GRAPHVIZ
  lastGraphvizError.clear();
  agseterrf(keepError);
  agseterr(AGERR);
  Drawing drawing(dot);
  if (format == PictureFormat::Png) drawing.limitSize();
  if (format == PictureFormat::Png) return drawing.render("png");
  return fitToWindow(drawing.render("svg"));
#else
  checkCanDraw(format, "graph");
  return {};
#endif
}

}  // namespace host::view
