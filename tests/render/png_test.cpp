// PNG files decode to the pixels written, through libpng where the build
// has it and through the stored-block reader everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <host/render/png.h>

#include "png_reader.h"

#ifdef HOST_HAVE_LIBPNG
#include <png.h>
#endif

namespace host::render {
namespace {

using testing::StoredPngReader;

#ifdef HOST_HAVE_LIBPNG
// libpng's simplified API decodes the file. A row stride of 0 means packed rows, which matches
// DecodedPng's layout.
testing::DecodedPng readWithLibpng(const std::vector<unsigned char> &file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    throw std::runtime_error(image.message);
  }
  // The format is set between begin and finish, so libpng converts whatever the file holds to
  // three bytes per pixel, and PNG_IMAGE_SIZE sizes the buffer for it.
  image.format = PNG_FORMAT_RGB;
  testing::DecodedPng png;
  png.width = int(image.width);
  png.height = int(image.height);
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) {
    throw std::runtime_error(image.message);
  }
  return png;
}
#endif

// Gradients across the whole byte range, values past both ends and NaN.
Image testImage(int width, int height) {
  // Red runs 0 to 1 across and green 0 to 1 down. Blue spans -0.25 up to 299 / 200 - 0.25 = 1.245,
  // so both ends clamp.
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = {float(x) / float(width - 1), float(y) / float(height - 1),
                        float((x * 7 + y * 13) % 300) / 200.0f - 0.25f};
    }
  }
  // NaN, an over-range value and a negative value in the same pixel test clamping on all three
  // channels at once.
  image.at(0, 0) = {std::nanf(""), 2.0f, -1.0f};
  return image;
}

// Pixels are compared as bytes after displayBytes, not as floats, so the decoded values match
// exactly.
void expectDecodesTo(const testing::DecodedPng &png, const Image &image) {
  EXPECT_EQ(png.width, image.width());
  EXPECT_EQ(png.height, image.height());
  EXPECT_TRUE(png.rgb == image.displayBytes());
}

// At 160 x 150 the raw data is (480 + 1) * 150 = 72150 bytes, above the 65535 a stored block can
// hold. At 700 x 600 it is 2101 * 600 = 1260600 bytes, above 1048576.
TEST(Png, StoredFilesDecodeToTheirPixels) {
  // Small; past one stored block (64 KiB); past one IDAT chunk (1 MiB).
  for (auto [w, h] : {std::pair{5, 3}, std::pair{160, 150}, std::pair{700, 600}}) {
    const Image image = testImage(w, h);
    const std::vector<unsigned char> file = encodeStoredPng(image);
    expectDecodesTo(StoredPngReader::read(file), image);
#ifdef HOST_HAVE_LIBPNG
    expectDecodesTo(readWithLibpng(file), image);
#endif
  }
}

// In a build without libpng the stored reader reads this file, so there encodePng's output has to
// be stored blocks with filter 0.
TEST(Png, EncodedFilesDecodeToTheirPixels) {
  const Image image = testImage(123, 45);
  const std::vector<unsigned char> file = encodePng(image);
#ifdef HOST_HAVE_LIBPNG
  expectDecodesTo(readWithLibpng(file), image);
#else
  expectDecodesTo(StoredPngReader::read(file), image);
#endif
}

TEST(Png, WritesAFileAndReportsOneItCannotWrite) {
  const auto path = std::filesystem::temp_directory_path() / "tessaline-render-png-test.png";
  const Image image = testImage(16, 8);
  // The file on disk must match encodePng byte for byte, so writePng adds and changes nothing.
  writePng(image, path.string());
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  // The stream is closed before the file is removed, since Windows removes no file that is open.
  in.close();
  std::filesystem::remove(path);
  EXPECT_EQ(bytes, encodePng(image));

  const std::string bad =
      (std::filesystem::temp_directory_path() / "no-such-folder" / "x.png").string();
  try {
    writePng(image, bad);
    FAIL() << "wrote " << bad;
  } catch (const std::runtime_error &e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
}

// Checked before a render: a path the image cannot go to is named with the
// system's reason, and nothing on disk changes either way.
TEST(Png, WritabilityIsCheckedWithoutTouchingFiles) {
  const auto folder = std::filesystem::temp_directory_path() / "tessaline-png-writable";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub");
  const auto kept = folder / "kept.png";
  // The file is given known contents so that a truncation or rewrite by the check would show.
  std::ofstream(kept) << "old";
  const auto fresh = folder / "fresh.png";

  EXPECT_NO_THROW(checkImageWritable(kept.string()));
  EXPECT_NO_THROW(checkImageWritable(fresh.string()));
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "the check left a file behind";
  {
    // Closed before the folder goes: Windows removes no file that is open.
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  }

  // System wording differs between platforms, so an empty reason asks only that some text follows
  // the prefix.
  const struct {
    std::filesystem::path path;
    const char *reason;  // empty: whatever the system says
  } refused[] = {
      {folder / "sub", "it is a folder"},
      {kept / "x.png", ""},                // below a file
      {folder / "missing" / "x.png", ""},  // in no folder
  };
  for (const auto &each : refused) {
    const std::string path = each.path.string();
    const std::string prefix = path + ": cannot write the image: ";
    // The check and the actual write must refuse the same path with the same prefix.
    for (int write = 0; write < 2; ++write) {
      try {
        if (write) {
          writePng(testImage(2, 2), path);
        } else {
          checkImageWritable(path);
        }
        ADD_FAILURE() << path << " passed";
      } catch (const std::runtime_error &error) {
        const std::string what = error.what();
        // rfind with a start position of 0 returns 0 only when the message begins with the prefix.
        EXPECT_EQ(what.rfind(prefix, 0), 0u) << what;
        EXPECT_GT(what.size(), prefix.size()) << "no reason: " << what;
        if (*each.reason) {
          EXPECT_EQ(what.substr(prefix.size()), each.reason);
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
}

// Both encoders reject a zero width or a zero height.
TEST(Png, EmptyImagesAreRefused) {
  EXPECT_THROW(encodePng(Image(0, 4)), std::invalid_argument);
  EXPECT_THROW(encodeStoredPng(Image(4, 0)), std::invalid_argument);
}

struct TransferCase {
  float linear;
  int byte;
};

TEST(DisplayTransfer, ClampsAndEncodesAsSrgb) {
  // 0.0031308 is the breakpoint of the sRGB curve: 12.92 * 0.0031308 * 255 is about 10.3, giving
  // 10. For 0.5, 1.055 * 0.5^(1/2.4) - 0.055 is about 0.7354, and times 255 that is about 187.5,
  // giving 188.
  const TransferCase cases[] = {{0.0f, 0},          {-3.0f, 0},
                                {std::nanf(""), 0}, {0.001f, 3},
                                {0.0031308f, 10},   {0.18f, 118},
                                {0.5f, 188},        {1.0f, 255},
                                {7.0f, 255},        {std::numeric_limits<float>::infinity(), 255}};
  for (const TransferCase &c : cases) {
    EXPECT_EQ(int(toDisplayByte(c.linear)), c.byte) << c.linear;
  }
  // Every byte survives the way back and forth.
  for (int b = 0; b < 256; ++b) {
    // Each byte must come back unchanged after converting to linear and back.
    EXPECT_EQ(int(toDisplayByte(fromDisplayByte(std::uint8_t(b)))), b);
  }
}

}  // namespace
}  // namespace host::render
