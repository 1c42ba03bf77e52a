/*
 * The master handler holding the override's scene-wide settings: global shading on or off, whether
 * surfaces' own node graphs are disabled during render, and use of the global light group. Most of
 * these values live in the shared service table and are read and written through it; only
 * disableSurfaceNodes_ is kept here. At render start it switches off each surface editor that was
 * on and remembers it, and at render end it switches those back on. Settings are saved as tagged
 * blocks and loaded in any order until a STOP block.
 */
#include "override/global_shader_master.h"

#include "override/scene_editing.h"
#include "plexa/exception.h"
#include "plexa/hint_table.h"
#include "plexa/logo.h"
#include "plexa/node_editor.h"
#include "plexa/scene_wrappers.h"
#include "presets/about_panel.h"

namespace tessaline {

namespace {
// kGraphGroup and kLightGroupGroup name layout groups, not controls in kControls.
enum : std::uint32_t {
  kNodalGraph = 0x800,
  kGlobalShading = 0x801,
  kSceneEditing = 0x802,
  kDisableSurfaceNodes = 0x803,
  kPresets = 0x805,
  kLogo = 0x806,
  kAbout = 0x807,
  kEditLightGroup = 0x808,
  kUseLightGroup = 0x809,
  kLightGroupGroup = 0x80a,
  kGraphGroup = 0x80b
};

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPresets, "Presets", "vPopCmd"},
    {kGlobalShading, "Global Shading Enabled", "iBoolean"},
    {kNodalGraph, "Nodal Graph...", "vButton"},
    {kDisableSurfaceNodes, "Disable Surface Nodes", "iBoolean"},
    {kUseLightGroup, "Use Global Light Group", "iBoolean"},
    {kEditLightGroup, "Edit Global Light Group...", "vButton"},
    {kSceneEditing, "Scene Editing", "vPopCmd"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};
const LWXPanelDataDesc kData[] = {
    {kGlobalShading, "", "integer"},
    {kPresets, "", "integer"},
    {kDisableSurfaceNodes, "", "integer"},
    {kUseLightGroup, "", "integer"},
    {0, nullptr, nullptr},
};

// Member lists and the order list end with 0.
const std::uint32_t kGraphMembers[] = {kGlobalShading, kNodalGraph, kDisableSurfaceNodes, 0};
const std::uint32_t kLightGroupMembers[] = {kUseLightGroup, kEditLightGroup, 0};
const std::uint32_t kTopOrder[] = {kLogo,  kPresets, kGraphGroup, kLightGroupGroup, kSceneEditing,
                                   kAbout, 0};
// Indexed 0 and 1 by PopupCommand and SceneEditingMenu::name; ends with nullptr.
const char *kSceneEditingNames[] = {"Add All Shaders", "Remove All Shaders", nullptr};

using plexa::hintWord;
// The master's About button is its own: the panel's button callback.
// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {hintWord(XPTAG_GROUP),       kGraphGroup,      hintWord(kGraphMembers), 0},
    {hintWord(XPTAG_GROUP),       kLightGroupGroup, hintWord(kLightGroupMembers), 0},
    {hintWord(XPTAG_ORDER),       0,                hintWord(kTopOrder), 0},
    {hintWord(XPTAG_STRLIST),     kSceneEditing,    hintWord(kSceneEditingNames), 0},
    {hintWord(XPTAG_POPCMDFUNC),  kSceneEditing,    hintWord(&plexa::XPanelInterface::popupCommandCallback)},
    {hintWord(XPTAG_POPFUNCS),    kPresets,         hintWord(&plexa::PopUpCallback::countCallback),
                                                    hintWord(&plexa::PopUpCallback::nameCallback)},
    {hintWord(XPTAG_POPCMDFUNC),  kPresets,         hintWord(&plexa::XPanelInterface::popupCommandCallback)},
    {hintWord(XPTAG_BUTNOTIFY),   kNodalGraph,      hintWord(&plexa::XPanelInterface::buttonCallback)},
    {hintWord(XPTAG_BUTNOTIFY),   kEditLightGroup,  hintWord(&plexa::XPanelInterface::buttonCallback)},
    {hintWord(XPTAG_BUTNOTIFY),   kAbout,           hintWord(&plexa::XPanelInterface::buttonCallback)},
} + plexa::logoHints(kLogo);
// clang-format on

const LWBlockIdent kBlocks[] = {
    {LWID_('V', 'E', 'R', 'S'), "Version"},
    {LWID_('E', 'N', 'A', 'B'), "Enabled"},
    {LWID_('N', 'O', 'D', 'S'), "Nodes"},
    {LWID_('S', 'N', 'O', 'D'), "DisableSurfaceNodes"},
    {LWID_('L', 'T', 'G', 'P'), "LightGroup"},
    {LWID_('S', 'T', 'O', 'P'), "EndPlugin"},
    {0, nullptr},
};
// Indexes into kBlocks. STOP at index 5 has no enumerator, which is why Load compares against
// kBlocks[5].
enum BlockIndex { kVersion, kEnabled, kNodes, kSurfaceNodes, kLightGroup };

// What the panel reads for a check box (main thread only).
int checkBoxValue = 0;
}  // namespace

// Out-of-range indexes give an empty name.
const char *GlobalShaderMaster::SceneEditingMenu::name(int index) {
  return index >= 0 && index < 2 ? kSceneEditingNames[index] : "";
}

GlobalShaderMaster::GlobalShaderMaster(void *priv, void *context)
    : XPanelMasterHandler(priv, context) {
  description_ = "vesk tessaline";
  // The later calls to service() dereference the table without a check, so construction fails when
  // the global is missing.
  if (!service_.available()) throw plexa::exception("Global veskTessalineServices not available.");
  presets_.setOwner(this);
}

GlobalShaderMaster::~GlobalShaderMaster() {
  // Removing the master leaves an empty graph for the shaders that remain.
  if (auto *table = service_.globalPtr()) table->reset();
  disabledSurfaces_.clear();
}

GlobalShaderMaster &GlobalShaderMaster::operator=(const GlobalShaderMaster &other) {
  // Copies only disableSurfaceNodes_; the rest lives in the shared service.
  disableSurfaceNodes_ = other.disableSurfaceNodes_;
  return *this;
}

veskNodalShadingFuncs &GlobalShaderMaster::service() const {
  return *service_.globalPtr();
}

double GlobalShaderMaster::Event(const LWMasterAccess *access) {
  if (!access) return 0.0;
  // The option is read at render start only; changing it mid-render has no effect until the next
  // render.
  if (access->eventCode == LWEVNT_RENDER_START && disableSurfaceNodes_) {
    switchSurfaceGraphsOff();
  } else if (access->eventCode == LWEVNT_RENDER_DONE) {
    // Whatever the switch says now: graphs switched off at the start are the
    // user's and go back on.
    restoreSurfaceGraphs();
  }
  return 0.0;
}

void GlobalShaderMaster::switchSurfaceGraphsOff() {
  plexa::LWSurface surfaces;
  plexa::GlobalBase<LWNodeEditorFuncs> editors;
  LWSurfaceFuncs *surf = surfaces.globalPtr();
  LWNodeEditorFuncs *funcs = editors.globalPtr();
  if (!surf || !funcs) return;
  for (LWSurfaceID s = surf->first(); s; s = surf->next(s)) {
    NodeEditorID editor = surf->getNodeEditor(s);
    // Editors already off are not recorded, so restoring never turns on a graph the user had
    // switched off.
    if (editor && funcs->getState(editor) != 0) {
      funcs->setState(editor, 0);
      disabledSurfaces_.push_back(s);
    }
  }
}

void GlobalShaderMaster::restoreSurfaceGraphs() {
  plexa::LWSurface surfaces;
  plexa::GlobalBase<LWNodeEditorFuncs> editors;
  LWSurfaceFuncs *surf = surfaces.globalPtr();
  LWNodeEditorFuncs *funcs = editors.globalPtr();
  // The list is drained even when the globals are missing, so no stale surface carries into the
  // next render.
  while (!disabledSurfaces_.empty()) {
    LWSurfaceID s = disabledSurfaces_.front();
    NodeEditorID editor = surf ? surf->getNodeEditor(s) : nullptr;
    if (editor && funcs) funcs->setState(editor, 1);
    disabledSurfaces_.pop_front();
  }
}

void GlobalShaderMaster::PopupCommand(std::uint32_t controlId, int index) {
  if (controlId != kSceneEditing) return;
  if (index == 0) editSceneShaders(true);
  if (index == 1) editSceneShaders(false);
}

void *GlobalShaderMaster::Get(std::uint32_t valueId) {
  switch (valueId) {
    case kGlobalShading:
      // Host values are normalised to 0 or 1; Get returns the address of one shared int, which
      // stays valid until the next Get.
      checkBoxValue = service().getState() != 0 ? 1 : 0;
      break;
    case kDisableSurfaceNodes:
      checkBoxValue = disableSurfaceNodes_ ? 1 : 0;
      break;
    case kUseLightGroup:
      checkBoxValue = service().getUseLightGroup() != 0 ? 1 : 0;
      break;
    default:
      checkBoxValue = 0;
  }
  return &checkBoxValue;
}

int GlobalShaderMaster::Set(std::uint32_t valueId, void *value) {
  // The value is read as an int for every id; unknown ids change nothing but still report 1.
  const bool on = *static_cast<int *>(value) != 0;
  switch (valueId) {
    case kGlobalShading:
      service().setState(on ? 1 : 0);
      break;
    case kDisableSurfaceNodes:
      disableSurfaceNodes_ = on;
      break;
    case kUseLightGroup:
      service().setUseLightGroup(on ? 1 : 0);
      break;
  }
  return 1;
}

void GlobalShaderMaster::ButtonClick(std::uint32_t controlId) {
  if (controlId == kNodalGraph) service().openEditor();
  if (controlId == kEditLightGroup) service().editLightGroup();
  if (controlId == kAbout) showAbout();
}

void GlobalShaderMaster::Draw(std::uint32_t controlId, plexa::DrawContext &context) {
  if (controlId == kLogo) plexa::drawLogo(context);
}

int GlobalShaderMaster::Interface(int, LWInterface *local, void *) {
  // Records whether this call created the panel, so the popup data and preset owner are attached
  // only once.
  const bool made = panelId() == nullptr;
  const int result = showPanel(local, kControls, kData, kHints.words(), true);
  if (made && panelId()) {
    plexa::XPanelFuncs funcs;
    presets_.setPanel(kPresets, &panel());
    if (auto *table = funcs.globalPtr()) {
      table->setData(panelId(), kSceneEditing, &sceneEditing_);
      table->setData(panelId(), kPresets, static_cast<plexa::PopUpCallback *>(&presets_));
    }
  }
  return result;
}

const LWItemID *GlobalShaderMaster::UseItems() {
  usedItems_.clear();
  // Both the base list and the light group's list end with LWITEM_NULL; the merged list is rebuilt
  // each call and stays valid until the next one.
  for (const LWItemID *own = plexa::XPanelMasterHandler::UseItems(); *own; ++own) {
    usedItems_.push_back(*own);
  }
  for (const LWItemID *light = service().lightGroupUseItems(); *light; ++light) {
    usedItems_.push_back(*light);
  }
  usedItems_.push_back(LWITEM_NULL);
  return usedItems_.data();
}

void GlobalShaderMaster::ChangeID(const LWItemID *pairs) {
  // The base handler's ids are remapped before the light group's.
  plexa::XPanelMasterHandler::ChangeID(pairs);
  if (pairs) service().lightGroupChangeID(pairs);
}

LWError GlobalShaderMaster::Save(plexa::SaveState &state) {
  const std::int16_t version = 1;
  // Blocks are written in this order: version 1, enabled, nodes, surface-node switch, light group.
  state.beginBlock(kBlocks[kVersion]);
  state.writeI2(&version);
  state.endBlock();
  state.beginBlock(kBlocks[kEnabled]);
  state.writeBool(service().getState() != 0);
  state.endBlock();
  state.beginBlock(kBlocks[kNodes], false);
  service_.Save(state);
  state.endBlock();
  state.beginBlock(kBlocks[kSurfaceNodes]);
  state.writeBool(disableSurfaceNodes_);
  state.endBlock();
  state.beginBlock(kBlocks[kLightGroup], false);
  service().saveLightGroup(state.host());
  state.endBlock();
  return nullptr;
}

LWError GlobalShaderMaster::Load(plexa::LoadState &state) {
  LWError result = nullptr;
  // findBlock returns 0 when no known block remains, which ends the loop.
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kBlocks[5].id) return result;  // "STOP": the rest belongs to no one
    if (id == kBlocks[kVersion].id) {
      std::int16_t version = 0;
      // The version is read but not yet used to change how later blocks are read.
      state.readI2(&version);
    } else if (id == kBlocks[kSurfaceNodes].id) {
      disableSurfaceNodes_ = state.readBool();
    } else if (id == kBlocks[kEnabled].id) {
      service().setState(state.readBool() ? 1 : 0);
    } else if (id == kBlocks[kLightGroup].id) {
      service().loadLightGroup(state.host());
    } else if (id == kBlocks[kNodes].id) {
      // Only the nodes block can set the returned error, and a later nodes block would replace an
      // earlier result.
      result = service_.Load(state);
    }
    // Each recognised block is closed before the next is sought.
    state.endBlock();
  }
  return result;
}

}  // namespace tessaline
