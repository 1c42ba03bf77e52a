// The report page: every name from the scene stays text, pictures travel
// as data: URLs; and the page `report` writes, opened in a real browser.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <host/paths.h>
#include <host/view/report_page.h>
#include <host/view/text_escapes.h>

namespace {

namespace fs = std::filesystem;

TEST(Base64Test, EncodesTheStandardVectors) {
  const std::pair<const char *, const char *> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto &[bytes, text] : cases) EXPECT_EQ(host::view::base64(bytes), text) << bytes;
  EXPECT_EQ(host::view::base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

// Markup in every kind of name the page shows.
constexpr const char *kOdd = "<b>x</b> & \"q\" 'a'";
constexpr const char *kOddEscaped = "&lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;";

TEST(ReportPageTest, EveryNameFromTheSceneIsText) {
  host::view::ReportPage page;
  host::explain::Report &report = page.report;
  report.scene = kOdd;
  report.master = report.masterEnabled = report.shadingEnabled = true;
  report.graph = kOdd;
  report.rootInputs = {kOdd};
  host::explain::SurfaceReport surface{kOdd, false, kOdd, {}, {{kOdd, kOdd, true, kOdd, {}}}, 0};
  host::explain::ObjectReport object{
      kOdd, kOdd, {surface}, {{kOdd, kOdd, {1, 0.5}, kOdd, true, kOdd}}};
  report.objects = {object};
  report.lightGroups = {{kOdd, kOdd, kOdd, kOdd, {{kOdd, true, kOdd}, {kOdd, false, kOdd}}}};
  page.render = {"image/png", "PNG", 4, 3};
  page.graphMissing = kOdd;
  page.masks[kOdd] = {"image/png", "MASK", 4, 3};

  const std::string html = host::view::writeReportPage(page);
  EXPECT_EQ(html.find(kOdd), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find(kOddEscaped), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64,UE5H\""), std::string::npos);
  EXPECT_NE(html.find("src=\"data:image/png;base64,TUFTSw==\""), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http:"), std::string::npos);
  EXPECT_EQ(html.find("https:"), std::string::npos);
}

// Every node's heading names its kind as the node menu does, never by its
// server's name.
TEST(ReportPageTest, NodeKindsAreTheMenusNames) {
  host::view::ReportPage page;
  host::explain::Report &report = page.report;
  report.master = report.masterEnabled = report.shadingEnabled = true;
  host::explain::CommentValue tint;
  tint.node = "Tint";
  tint.name = "tint";
  tint.value = {1, 0.5, 0.25};
  tint.source = "default";
  tint.server = "veskGetColourComment";
  report.objects = {{"Jar", "jar.lwo", {}, {tint}}};
  host::explain::LightGroupReport group;
  group.node = "Key only";
  group.server = "veskLightGroup";
  report.lightGroups = {group};

  const std::string html = host::view::writeReportPage(page);
  EXPECT_NE(html.find("Tint <span class=\"kind\">Get Colour Comment</span>"), std::string::npos);
  EXPECT_NE(html.find("Key only <span class=\"kind\">Light Group</span>"), std::string::npos);
  EXPECT_EQ(html.find("vesk"), std::string::npos);
}

// What the page says a surface's override changes comes from the two
// renders' measure, whatever the probe found: "nothing" only where its
// pixels are all the same.
TEST(ReportPageTest, WhatASurfaceChangesIsTheRendersMeasure) {
  struct Case {
    const char *surface;
    bool seen;
    std::size_t pixels, changed;
    const char *shows;
  };
  const Case cases[] = {
      {"Glass", true, 2950, 1407, "1407 of 2950 (48%)"},
      // Shares that whole percents would round to none or to all.
      {"Pages", true, 594, 1, "1 of 594 (&lt;1%)"},
      {"Lid", true, 12544, 12543, "12543 of 12544 (&gt;99%)"},
      {"Paper", true, 594, 0, "0 of 594</td><td class=\"note\">nothing"},
      {"Hidden", false, 0, 0, "not seen in the render"},
  };
  for (const Case &c : cases) {
    host::view::ReportPage page;
    page.report.master = page.report.masterEnabled = true;
    host::explain::SurfaceReport surface;
    surface.surface = c.surface;
    surface.reached = true;
    // The probe alone would say nothing changes.
    surface.changes = {{"Colour", {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, false}};
    page.report.objects = {{"Jar", "jar.lwo", {surface}, {}}};
    page.render = page.before = page.difference = {"image/png", "PNG", 4, 3};
    if (c.seen) {
      host::view::SurfaceChange change;
      change.object = "Jar";
      change.surface = c.surface;
      change.pixels = c.pixels;
      change.changed = c.changed;
      change.meanLevels = 32.6;
      change.before = {10, 20, 30};
      change.after = {200, 100, 50};
      page.changes = {change};
    }
    const std::string html = host::view::writeReportPage(page);
    EXPECT_NE(html.find(c.shows), std::string::npos) << c.surface;
    EXPECT_EQ(html.find("32.6 levels") != std::string::npos, c.changed > 0) << c.surface;
    EXPECT_EQ(html.find("rgb(10,20,30)") != std::string::npos, c.changed > 0) << c.surface;
    EXPECT_NE(html.find("polygon 0"), std::string::npos) << c.surface;  // where the probe is
  }
}

// ---- In a real browser ----

// The Windows build's tests run under wine, where no browser is installed:
// the test of the page in a browser is a Linux test only.
#ifndef _WIN32
std::string fileText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void replaceAll(std::string &text, const std::string &what, const std::string &with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

fs::path browser() {
  if (const char *given = std::getenv("TESSALINE_BROWSER")) return given;
  for (const char *path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (fs::exists(path)) return path;
  }
  return {};
}

// A name of the scene in a JavaScript string, kept from closing the
// harness's script.
std::string jsString(const std::string &text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '<') {
      out += "\\u003c";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Loads the page in a frame and, once the window has loaded (which waits
// for the frame and every picture in it), writes what it found into its own
// DOM for --dump-dom to print. Synchronous, so the dump cannot come first.
std::string harness(const std::string &page, const std::string &name) {
  return R"(<!DOCTYPE html><html><body><pre id="out">pending</pre>
<iframe id="page" src=")" +
         page + R"(" width="1400" height="900"></iframe>
<script>
window.addEventListener('load', () => {
  const d = document.getElementById('page').contentDocument;
  const images = [...d.images];
  const lines = [
    'images ' + images.length,
    'decoded ' + images.filter(i => i.complete && i.naturalWidth > 0).length,
    'elements-from-names ' + d.querySelectorAll('b, i, script').length,
    'name-as-text ' + (d.body.textContent.includes()" +
         jsString(name) + R"() ? 1 : 0),
    'scripts ' + d.scripts.length,
  ];
  // The wipe: the render without the override over the one with it, in a
  // box the user can resize, clipping its picture rather than scaling it.
  const wipe = d.querySelector('.wipe');
  if (wipe) {
    const cut = wipe.querySelector('.before');
    const under = wipe.querySelector(':scope > img'), over = cut.querySelector('img');
    const style = d.defaultView.getComputedStyle(cut);
    lines.push('wipe-resize ' + style.resize + ' ' + style.overflow);
    lines.push('wipe-clips ' + (over.getBoundingClientRect().width === under.getBoundingClientRect().width &&
                                cut.getBoundingClientRect().width < under.getBoundingClientRect().width ? 1 : 0));
  }
  lines.push('swatches ' + d.querySelectorAll('.swatch').length);
  document.getElementById('out').textContent = lines.join('\n');
});
</script></body></html>
)";
}

int run(const std::string &command) {
  return std::system(command.c_str());
}

TEST(ReportInBrowserTest, ThePageLoadsCleanlyPicturesDecodeAndNamesShowAsText) {
  const fs::path chromium = browser();
  if (chromium.empty()) {
    GTEST_SKIP() << "no browser: Chromium is not installed (scripts/setup browser installs it)";
  }
  const fs::path folder =
      fs::temp_directory_path() /
      ("tessaline-report-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::remove_all(folder);
  fs::create_directories(folder);

  // The selective showcase with markup in a node's and an object's name.
  const std::string node = "Glassy <b>&amp;\"jars\"</b>";
  const std::string object = "Jar <i>3</i> & 'friends'";
  std::string scene = fileText(std::string(TESSALINE_SOURCE_DIR) + "/examples/selective.scene");
  replaceAll(scene, "\"Glassy\"", "\"Glassy <b>&amp;\\\"jars\\\"</b>\"");
  replaceAll(scene, "\"Jar_3\"", "\"" + object + "\"");
  std::ofstream(folder / "odd.scene", std::ios::binary) << scene;

  const fs::path host = host::executableDirectory() / "tessaline-host";
  ASSERT_EQ(run("\"" + host.string() + "\" report \"" + (folder / "odd.scene").string() +
                "\" -o \"" + (folder / "report.html").string() + "\" --size 48x36 > \"" +
                (folder / "report.out").string() + "\" 2>&1"),
            0)
      << fileText(folder / "report.out");
  std::ofstream(folder / "harness.html") << harness("report.html", node);

  const fs::path profile = folder / "profile";
  const std::string command =
      "\"" + chromium.string() +
      "\" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--allow-file-access-from-files --enable-logging=stderr --v=0 "
      "--virtual-time-budget=10000 --user-data-dir=\"" +
      profile.string() + "\" --dump-dom \"file://" + (folder / "harness.html").string() +
      "\" > \"" + (folder / "dom.html").string() + "\" 2> \"" + (folder / "browser.log").string() +
      "\"";
  ASSERT_EQ(run(command), 0) << fileText(folder / "browser.log");
  const std::string dom = fileText(folder / "dom.html");
  const std::string log = fileText(folder / "browser.log");

  // The renders without and with the override and their difference, the
  // two renders again in the wipe, the graph, and one mask per selection
  // node (Glassy, On the shelf, Shelf glass).
  EXPECT_NE(dom.find("images 9\ndecoded 9\n"), std::string::npos) << dom;
  EXPECT_NE(dom.find("scripts 0\n"), std::string::npos) << dom;
  EXPECT_NE(dom.find("wipe-resize horizontal hidden\nwipe-clips 1\n"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("swatches 0\n"), std::string::npos) << dom;
  EXPECT_NE(dom.find("elements-from-names 0\n"), std::string::npos) << dom;
  EXPECT_NE(dom.find("name-as-text 1"), std::string::npos) << dom;
  // What the page said to the console (a refused source, a broken picture).
  EXPECT_EQ(log.find("CONSOLE"), std::string::npos) << log;
  fs::remove_all(folder);
}

#endif

}  // namespace
