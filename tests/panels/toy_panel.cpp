/*
 * Builds the toy panel through the host's XPanel table and supplies the callbacks the host runs
 * for it, each appending a record to its ToyInstance's calls. Value callbacks get the view
 * instance directly, while panel-ID callbacks recover it from user data 0 through the table.
 * useToyTable must run before makeToyPanel or any callback, since all of them reach the host
 * through the stored table. Choice sources are kept as the user data of their own controls.
 */
#include "toy_panel.h"

#include <cstdio>

#include "panel_fixture.h"

namespace host::panels::testing {
namespace {

// Null until useToyTable sets it; every callback that takes a panel ID dereferences it.
LWXPanelFuncs *table = nullptr;

// Upper-case hex with a 0x prefix, e.g. 36864 gives "0x9000"; 16 bytes hold the prefix, eight
// digits and the terminator.
std::string hex(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", id);
  return text;
}

// Reads user data 0, which makeToyPanel sets to the instance.
ToyInstance *toyOf(LWXPanelID panel) {
  return static_cast<ToyInstance *>(table->getData(panel, 0));
}

// Hands back pointers into the instance, to be read as the type kData gives each id: int, double,
// char text or three doubles. Ids without data, such as the logo, reset and menu, get null, and so
// does kName while showNothingForName is set.
void *get(void *instance, std::uint32_t vid) {
  auto *toy = static_cast<ToyInstance *>(instance);
  switch (vid) {
    case kEnabled:
      return &toy->enabled;
    case kMode:
      return &toy->mode;
    case kMap:
      return &toy->map;
    case kAmount:
      return &toy->amount;
    case kName:
      return toy->showNothingForName ? nullptr : toy->name.data();
    case kTint:
      return toy->tint;
    default:
      return nullptr;
  }
}

// Records the call before the switch, so ids it doesn't store are still logged; the value points
// to the type kData declares, as in get.
int set(void *instance, std::uint32_t vid, void *value) {
  auto *toy = static_cast<ToyInstance *>(instance);
  toy->calls.push_back("set " + hex(vid));
  switch (vid) {
    case kEnabled:
      toy->enabled = *static_cast<int *>(value);
      break;
    case kMode:
      toy->mode = *static_cast<int *>(value);
      break;
    case kMap:
      toy->map = *static_cast<int *>(value);
      break;
    case kAmount:
      toy->amount = *static_cast<double *>(value);
      break;
    case kName:
      toy->name = static_cast<const char *>(value);
      break;
    case kTint:
      // A colour arrives as three doubles, copied in order.
      for (int i = 0; i < 3; ++i) toy->tint[i] = static_cast<double *>(value)[i];
      break;
  }
  // Each set returns the default result code, whatever the id.
  return LWXPRC_DFLT;
}

// The tests expect event 2 after a set and 3 after a button or command, with vid 0 for the latter.
void change(LWXPanelID panel, std::uint32_t cid, std::uint32_t vid, int event) {
  toyOf(panel)->calls.push_back("change " + hex(cid) + " " + hex(vid) + " " +
                                std::to_string(event));
}

// Receives the instance, not the panel ID, so it needs no table lookup.
void destroyed(void *instance) {
  static_cast<ToyInstance *>(instance)->calls.push_back("destroyed");
}

void button(LWXPanelID panel, int cid) {
  toyOf(panel)->calls.push_back("button " + hex(static_cast<std::uint32_t>(cid)));
}

void command(LWXPanelID panel, int cid, int index) {
  toyOf(panel)->calls.push_back("command " + hex(static_cast<std::uint32_t>(cid)) + " " +
                                std::to_string(index));
}

// White ground, a red pixel at (1, 1), "V1" in the text colour at (2, 2),
// and a box far outside the area that the host must clip.
void draw(LWXPanelID panel, std::uint32_t cid, LWXPDrAreaID area, int w, int h) {
  // The white ground goes first so the pixel and text overwrite it; the last box starts at row h -
  // 1, so clipping leaves exactly one row of blue.
  toyOf(panel)->calls.push_back("draw " + hex(cid) + " " + std::to_string(w) + "x" +
                                std::to_string(h));
  LWXPDrawFuncs *df = table->drawf;
  df->drawRGBBox(area, 255, 255, 255, 0, 0, w, h);
  df->drawRGBPixel(area, 255, 0, 0, 1, 1);
  df->drawText(area, "V1", LWXP_TEXT_COLOR, 2, 2);
  df->drawRGBBox(area, 0, 0, 255, -1000, h - 1, 5000, 5000);
}

// Counts each call so tests can see how often the host asked for the size.
int count(void *source) {
  auto *choices = static_cast<ChoiceSource *>(source);
  ++choices->counts;
  return static_cast<int>(choices->names.size());
}

// Uses at(), so an index past the list throws std::out_of_range.
const char *name(void *source, int index) {
  return static_cast<ChoiceSource *>(source)->names.at(index).c_str();
}

// Ends at the all-zero entry; kDetails is absent because the group comes from a hint.
const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},   {kEnabled, "Enabled", "iBoolean"}, {kMode, "Mode", "iPopChoice"},
    {kMap, "Map", "iPopChoice"}, {kAmount, "Amount", "fPercent"},   {kName, "Name", "sString"},
    {kTint, "Tint", "cColor"},   {kReset, "Reset", "vButton"},      {kMenu, "Actions", "vPopCmd"},
    {0, nullptr, nullptr},
};

// Only controls holding a value appear here; the type names decide how get and set values are
// read.
const LWXPanelDataDesc kData[] = {
    {kEnabled, "Enabled", "integer"},
    {kMode, "Mode", "integer"},
    {kMap, "Map", "integer"},
    {kAmount, "Amount", "percent"},
    {kName, "Name", "string"},
    {kTint, "Tint", "color"},
    {0, nullptr, nullptr},
};

// Null-terminated, as the STRLIST hint needs.
const char *kModeNames[] = {"Fast", "Good", "Best", nullptr};
const std::uint32_t kDetailMembers[] = {kAmount, kName, kTint, 0};
// Id lists end at 0; kEnabledTargets makes kEnabled switch the whole group.
const std::uint32_t kEnabledTargets[] = {kDetails, 0};

// One hint a line: tag, then its arguments.
// clang-format off
const LWXPanelHint kHints[] = {
    word(XPTAG_STRLIST),    kMode,    word(kModeNames),      0,
    word(XPTAG_POPFUNCS),   kMap,     word(&count),          word(&name),
    word(XPTAG_POPFUNCS),   kMenu,    word(&count),          word(&name),
    word(XPTAG_POPCMDFUNC), kMenu,    word(&command),
    word(XPTAG_BUTNOTIFY),  kReset,   word(&button),
    word(XPTAG_DRAWCBFUNC), kLogo,    word(&draw),
    word(XPTAG_CTRLCFG),    kLogo,    XPCTRLCFG_THUMBNAIL,   0,
    word(XPTAG_GROUP),      kDetails, word(kDetailMembers),  0,
    word(XPTAG_LABEL),      kDetails, word("Details"),
    word(XPTAG_ENABLE),     kEnabled, word(kEnabledTargets), 0,
    0,
};
// clang-format on

}  // namespace

void useToyTable(LWXPanelFuncs *xpanelTable) {
  table = xpanelTable;
}

const LWXPanelHint *toyHints() {
  return kHints;
}

LWXPanelID makeToyPanel(ToyInstance &toy) {
  // A null control table or other rejected table makes create fail, and then nothing more is set.
  LWXPanelID panel = table->create(LWXP_VIEW, kControls);
  if (!panel) return nullptr;
  table->describe(panel, kData, get, set);
  table->viewInst(panel, &toy);
  table->setData(panel, 0, &toy);
  table->hint(panel, 0, kHints);
  // The notifications go in a separate hint call so kHints stays the class's own array, which
  // toyHints returns.
  const LWXPanelHint notifications[] = {
      word(XPTAG_CHGNOTIFY), word(&change), word(XPTAG_DESTROYNOTIFY), word(&destroyed), 0, 0};
  table->hint(panel, 0, notifications);
  // The map and command lists are the user data of their controls, where the count and name
  // functions find them.
  table->setData(panel, kMap, &toy.maps);
  table->setData(panel, kMenu, &toy.menu);
  return panel;
}

}  // namespace host::panels::testing
