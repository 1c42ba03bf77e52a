// PNG files of rendered images.
#ifndef HOST_RENDER_PNG_H
#define HOST_RENDER_PNG_H

#include <string>
#include <vector>

#include "host/render/image.h"

namespace host::render {

// The image as a PNG file in memory: 8-bit RGB, not interlaced, pixels
// through toDisplayByte (sRGB-encoded, clamped). Made with libpng where the
// build has it (HOST_HAVE_LIBPNG), else with encodeStoredPng. Throws
// std::invalid_argument for an empty image (PNG has none) and
// std::runtime_error when libpng fails.
std::vector<unsigned char> encodePng(const Image &image);

// The same file made without any library: the image data is zlib-framed
// deflate in stored (uncompressed) blocks, every row with filter 0. Larger
// than a compressed file but readable by every PNG reader; the Windows build
// has no libpng. Throws std::invalid_argument for an empty image.
std::vector<unsigned char> encodeStoredPng(const Image &image);

// Writes encodePng(image) to `path`, replacing the file. Throws
// std::runtime_error naming the path and the system's reason when it cannot
// be written.
void writePng(const Image &image, const std::string &path);

// Throws what writePng would for a path it cannot write (a folder, a
// missing folder, no permission), without changing a file that is there.
// For a check before a long render.
void checkImageWritable(const std::string &path);

}  // namespace host::render

#endif
