// Laying out and drawing DOT text with the Graphviz library, where the
// build has it (HOST_HAVE_GRAPHVIZ; the Windows build does not).
#ifndef HOST_VIEW_GRAPHVIZ_H
#define HOST_VIEW_GRAPHVIZ_H

#include <string>

namespace host::view {

enum class PictureFormat { Dot, Svg, Png };

// The format a file name asks for by its extension (".dot", ".svg",
// ".png", any case). Throws std::invalid_argument naming the file and the
// extensions known.
PictureFormat pictureFormatOf(const std::string &path);

// Whether this build can draw `format` (.dot always; .svg and .png only
// with Graphviz). When it cannot, throws std::runtime_error with one line
// naming the file and what is missing.
void checkCanDraw(PictureFormat format, const std::string &path);

// Lays `dot` out with the "dot" engine and draws it as SVG text or PNG
// bytes; Dot returns `dot` unchanged. Throws std::runtime_error with
// Graphviz's own words when it refuses the text or the format. Main thread:
// Graphviz keeps global state.
std::string draw(const std::string &dot, PictureFormat format);

}  // namespace host::view

#endif
