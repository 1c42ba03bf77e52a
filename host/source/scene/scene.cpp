/*
 * Owns a scene's items, object files and surfaces and keeps their indexes in step. Items stay in
 * scene order in items_, with itemIndex_ giving an id's position; children_ lists each parent's
 * children in scene order and childIndex_ gives a child's place among its siblings. Object files
 * are found by name, and their load counts name repeated loads of one file; surfaces are found by
 * handle and kept in file order. removeItem and renumber return the id changes they make so
 * callers can update what they hold.
 */
#include "host/scene/scene.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace host::scene {

// The parameter set works through this scene's own channels.
Scene::Scene() : parameters_(channels_) {}

Scene::~Scene() = default;

Item &Scene::addItem(ItemType type, std::string name, LWItemID parent) {
  if (parent != LWITEM_NULL && !item(parent)) {
    throw std::invalid_argument("no item " + std::to_string(parent) + " to be the parent");
  }
  if (items_.size() >= kMaxItems) {
    throw std::length_error("a scene holds at most " + std::to_string(kMaxItems) + " items");
  }
  auto created = std::make_unique<Item>();
  // Ids are drawn from nextId_, as in removeItem and renumber.
  created->id = nextId_++;
  created->type = type;
  created->name = std::move(name);
  created->parent = parent;
  // The index is set before the push, so the item's position is the old size.
  itemIndex_.set(created->id, items_.size());
  items_.push_back(std::move(created));
  // Linked after the push, since addChild looks up the child's position.
  if (parent != LWITEM_NULL) addChild(parent, items_.back()->id);
  return *items_.back();
}

Item &Scene::addObject(std::string name, const std::string &objectFile, LWItemID parent) {
  // this-> is needed because the parameter objectFile hides the member function.
  if (!this->objectFile(objectFile)) {
    throw std::invalid_argument("no object file '" + objectFile + "' in the scene");
  }
  Item &added = addItem(ItemType::Object, std::move(name), parent);
  setObjectFile(added, objectFile);
  return added;
}

Item &Scene::addNull(std::string name, LWItemID parent) {
  // A null is an Object item that never gets an object file, so it stays out of objectItems_.
  return addItem(ItemType::Object, std::move(name), parent);
}

void Scene::setObjectFile(Item &target, const std::string &file) {
  const auto loaded = fileIndex_.find(file);
  if (loaded == fileIndex_.end()) {
    throw std::invalid_argument("no object file '" + file + "' in the scene");
  }
  // Only an Object item's first file puts it in objectItems_; a later change of file only moves
  // load counts.
  if (target.objectFile.empty() && target.type == ItemType::Object) {
    // In scene order; usually the item just added, so at the end.
    const size_t at = positionOf(target.id);
    auto place = objectItems_.end();
    // The binary search runs only when the item belongs before the last entry, and relies on
    // objectItems_ staying in scene order.
    if (!objectItems_.empty() && positionOf(objectItems_.back()->id) > at) {
      place = std::lower_bound(
          objectItems_.begin(), objectItems_.end(), at,
          [this](const Item *item, size_t position) { return positionOf(item->id) < position; });
    }
    objectItems_.insert(place, &target);
  }
  if (const auto previous = fileIndex_.find(target.objectFile); previous != fileIndex_.end()) {
    --previous->second.loads;
  }
  const std::size_t loads = loaded->second.loads++;
  // The count before this load picks the name: the first item loading 'box.lwo' is named
  // 'box.lwo', the second 'box.lwo (2)'.
  target.referenceName = loads == 0 ? file : file + " (" + std::to_string(loads + 1) + ")";
  target.objectFile = file;
}

Item *Scene::item(LWItemID id) const {
  const size_t at = itemIndex_.find(id);
  return at == IdIndex::npos ? nullptr : items_[at].get();
}

size_t Scene::positionOf(LWItemID id) const {
  const size_t at = itemIndex_.find(id);
  // An unknown id sorts after every item, since its position is the count of items.
  return at == IdIndex::npos ? items_.size() : at;
}

LWItemID Scene::firstItem(ItemType type) const {
  for (const auto &each : items_) {
    if (each->type == type) return each->id;
  }
  return LWITEM_NULL;
}

// The next item of the same type, in scene order.
LWItemID Scene::nextItem(LWItemID id) const {
  const Item *current = item(id);
  if (!current) return LWITEM_NULL;
  for (size_t i = positionOf(id) + 1; i < items_.size(); ++i) {
    if (items_[i]->type == current->type) return items_[i]->id;
  }
  return LWITEM_NULL;
}

LWItemID Scene::firstChild(LWItemID parent) const {
  if (!item(parent)) return LWITEM_NULL;
  const auto found = children_.find(parent);
  return found == children_.end() || found->second.empty() ? LWITEM_NULL : found->second.front();
}

LWItemID Scene::nextChild(LWItemID parent, LWItemID child) const {
  const Item *current = item(child);
  // The child must really belong to parent, or nothing follows it.
  if (!current || parent == LWITEM_NULL || current->parent != parent) return LWITEM_NULL;
  const auto siblings = children_.find(parent);
  const size_t at = childIndex_.find(child);
  if (siblings == children_.end() || at == IdIndex::npos) return LWITEM_NULL;
  const size_t next = at + 1;
  return next < siblings->second.size() ? siblings->second[next] : LWITEM_NULL;
}

// In scene order among the parent's children.
void Scene::addChild(LWItemID parent, LWItemID child) {
  std::vector<LWItemID> &siblings = children_[parent];
  const size_t position = positionOf(child);
  auto place = siblings.end();
  // Same shortcut as setObjectFile: appended at the end unless the child belongs before the last
  // sibling.
  if (!siblings.empty() && positionOf(siblings.back()) > position) {
    place = std::lower_bound(siblings.begin(), siblings.end(), position,
                             [this](LWItemID id, size_t at) { return positionOf(id) < at; });
  }
  place = siblings.insert(place, child);
  // Every sibling from the insertion point on has moved one place, so its childIndex_ entry is
  // rewritten: inserting at 1 of 4 rewrites places 1 to 4.
  for (auto it = place; it != siblings.end(); ++it)
    childIndex_.set(*it, size_t(it - siblings.begin()));
}

void Scene::removeChild(LWItemID parent, LWItemID child) {
  const auto found = children_.find(parent);
  if (found == children_.end()) return;
  std::vector<LWItemID> &siblings = found->second;
  const auto at = std::find(siblings.begin(), siblings.end(), child);
  if (at == siblings.end()) return;
  const auto next = siblings.erase(at);
  for (auto it = next; it != siblings.end(); ++it)
    childIndex_.set(*it, size_t(it - siblings.begin()));
  // The removed child's own entry goes last, after its later siblings moved up one.
  childIndex_.erase(child);
}

bool Scene::isBelow(LWItemID candidate, LWItemID ancestor) const {
  // The hierarchy has no cycles (setParent refuses them), so this ends.
  for (const Item *at = item(candidate); at; at = item(at->parent)) {
    if (at->id == ancestor) return true;
  }
  return false;
}

void Scene::setParent(LWItemID child, LWItemID parent) {
  Item *target = item(child);
  if (!target) throw std::invalid_argument("no item " + std::to_string(child));
  if (parent != LWITEM_NULL && !item(parent)) {
    throw std::invalid_argument("no item " + std::to_string(parent) + " to be the parent");
  }
  if (parent != LWITEM_NULL && isBelow(parent, child)) {
    throw std::invalid_argument("an item cannot be its own ancestor");
  }
  // Unlinked from the old parent before linking, so an item sits in one sibling list only.
  if (target->parent != LWITEM_NULL) removeChild(target->parent, child);
  target->parent = parent;
  if (parent != LWITEM_NULL) addChild(parent, child);
}

std::vector<IdChange> Scene::removeItem(LWItemID id) {
  Item *target = item(id);
  if (!target) throw std::invalid_argument("no item " + std::to_string(id));
  // The deleted id maps to LWITEM_NULL; later items of its type follow with new ids. With Objects
  // 1, 2 and 3 and nextId_ 4, removing 2 gives {2 to null, 3 to 4}.
  std::vector<IdChange> changes{{id, LWITEM_NULL}};
  const size_t at = positionOf(id);
  const ItemType type = target->type;
  if (!target->objectFile.empty()) {
    objectItems_.erase(std::find(objectItems_.begin(), objectItems_.end(), target));
    if (const auto file = fileIndex_.find(target->objectFile); file != fileIndex_.end()) {
      --file->second.loads;
    }
  }
  // Parents by address while the ids change under them; the deleted item's
  // children go to the top level.
  std::vector<const Item *> parents(items_.size(), nullptr);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->parent != id) parents[i] = item(items_[i]->parent);
  }
  parents.erase(parents.begin() + std::ptrdiff_t(at));
  items_.erase(items_.begin() + std::ptrdiff_t(at));
  itemIndex_.erase(id);
  size_t renumbered = 0;
  for (size_t i = at; i < items_.size(); ++i) renumbered += items_[i]->type == type;
  // Room for the highest id about to be issued.
  itemIndex_.reserve(LWItemID(nextId_ + renumbered));
  changes.reserve(renumbered + 1);
  for (size_t i = at; i < items_.size(); ++i) {
    Item &later = *items_[i];
    if (later.type != type) continue;
    changes.emplace_back(later.id, nextId_);
    // The old id leaves the index; reindex enters the new ones.
    itemIndex_.erase(later.id);
    later.id = nextId_++;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    // Parent ids are reread through the recorded addresses, so they carry the new ids.
    items_[i]->parent = parents[i] ? parents[i]->id : LWITEM_NULL;
  }
  reindex();
  return changes;
}

void Scene::reindex() {
  // Positions first, since addChild below sorts siblings by them.
  for (size_t i = 0; i < items_.size(); ++i) itemIndex_.set(items_[i]->id, i);
  // The lists keep their room: a deletion in a large scene lays them out
  // again as they were, but for a few ids.
  for (auto at = children_.begin(); at != children_.end();) {
    // Lists of surviving parents are emptied, those of removed parents erased; the comma operator
    // clears, then moves on.
    at = item(at->first) ? (at->second.clear(), std::next(at)) : children_.erase(at);
  }
  childIndex_.reserve(nextId_);
  for (const auto &each : items_) {
    if (each->parent != LWITEM_NULL) addChild(each->parent, each->id);
  }
}

std::vector<IdChange> Scene::renumber() {
  std::vector<IdChange> changes;
  std::unordered_map<LWItemID, LWItemID> newIds;
  for (const auto &each : items_) {
    // Every item gets a fresh id in scene order, so ids rise with position afterwards.
    changes.emplace_back(each->id, nextId_);
    newIds[each->id] = nextId_++;
  }
  itemIndex_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    Item &each = *items_[i];
    each.id = newIds[each.id];
    // Parents are mapped through newIds before the child lists are rebuilt from them.
    if (each.parent != LWITEM_NULL) each.parent = newIds[each.parent];
    itemIndex_.set(each.id, i);
  }
  children_.clear();
  childIndex_.clear();
  for (const auto &each : items_) {
    if (each->parent != LWITEM_NULL) addChild(each->parent, each->id);
  }
  return changes;
}

void Scene::renameSurface(Surface &surface, std::string name) {
  ObjectFile *file = objectFile(surface.objectFile);
  if (!file) throw std::invalid_argument("the surface belongs to no object file of the scene");
  if (file->findSurface(name)) {
    throw std::invalid_argument("object file \"" + file->fileName + "\" already has a surface \"" +
                                name + "\"");
  }
  // Refused before anything changes, so a failed rename leaves every name as it was.
  for (const Shape &shape : file->shapes) {
    if (std::holds_alternative<ObjShape>(shape)) {
      throw std::invalid_argument("object file \"" + file->fileName +
                                  "\" loads polygons from an OBJ file, whose surface names the "
                                  "host cannot rewrite");
    }
  }
  const std::string old = surface.name;
  // Both the merged mesh and the shapes it was built from are renamed, so they agree afterwards.
  for (Polygon &polygon : file->mesh.polygons) {
    if (polygon.surface == old) polygon.surface = name;
  }
  for (Shape &shape : file->shapes) {
    std::visit(
        [&](auto &each) {
          using T = std::decay_t<decltype(each)>;
          if constexpr (std::is_same_v<T, ExplicitShape>) {
            for (Polygon &polygon : each.mesh.polygons) {
              if (polygon.surface == old) polygon.surface = name;
            }
          } else if constexpr (!std::is_same_v<T, ObjShape>) {
            if (each.surface == old) each.surface = name;
          }
        },
        shape);
  }
  // The name is moved only here, after the loops that compare against it.
  surface.name = std::move(name);
}

ObjectFile &Scene::addObjectFile(std::string fileName) {
  if (objectFile(fileName)) {
    throw std::invalid_argument("the scene already has an object file '" + fileName + "'");
  }
  if (objectFiles_.size() >= kMaxObjectFiles) {
    throw std::length_error("a scene holds at most " + std::to_string(kMaxObjectFiles) +
                            " object files");
  }
  auto created = std::make_unique<ObjectFile>();
  created->fileName = std::move(fileName);
  // The entry holds the file's position in objectFiles_, which objectFile() uses to reach it.
  fileIndex_.emplace(created->fileName, FileEntry{objectFiles_.size()});
  objectFiles_.push_back(std::move(created));
  return *objectFiles_.back();
}

ObjectFile *Scene::objectFile(std::string_view fileName) const {
  const auto found = fileIndex_.find(std::string(fileName));
  return found == fileIndex_.end() ? nullptr : objectFiles_[found->second.position].get();
}

// Walks surfaces file by file: the next one in the same file, else the first surface of a later
// file that has any.
Surface *Scene::surfaceAfter(const Surface &surface) const {
  const auto found = fileIndex_.find(surface.objectFile);
  if (found == fileIndex_.end()) return nullptr;
  const auto &own = objectFiles_[found->second.position]->surfaces;
  const auto at = std::find_if(own.begin(), own.end(),
                               [&](const auto &each) { return each.get() == &surface; });
  if (at == own.end()) return nullptr;
  if (at + 1 != own.end()) return (at + 1)->get();
  for (size_t f = found->second.position + 1; f < objectFiles_.size(); ++f) {
    if (!objectFiles_[f]->surfaces.empty()) return objectFiles_[f]->surfaces.front().get();
  }
  return nullptr;
}

Surface &Scene::addSurface(ObjectFile &file, std::string name) {
  if (file.findSurface(name)) {
    throw std::invalid_argument("object file '" + file.fileName + "' already has a surface '" +
                                name + "'");
  }
  if (file.surfaces.size() >= kMaxSurfacesPerObjectFile) {
    throw std::length_error("an object file holds at most " +
                            std::to_string(kMaxSurfacesPerObjectFile) + " surfaces");
  }
  auto created = std::make_unique<Surface>();
  created->handle = newHandle();
  created->name = std::move(name);
  created->objectFile = file.fileName;
  // Surfaces are owned by pointer, so this address stays fixed as the file's list grows.
  surfaceIndex_[created->handle] = created.get();
  file.surfaces.push_back(std::move(created));
  Surface &added = *file.surfaces.back();
  // Appending keeps surfaceOrder_ in file order only when the surface's file is the last one.
  if (!objectFiles_.empty() && objectFiles_.back().get() == &file) {
    surfaceOrder_.push_back(&added);
  } else {
    // A surface of an earlier file goes between others: rare, so ordered anew.
    surfaceOrder_.clear();
    for (const auto &each : objectFiles_) {
      for (const auto &surface : each->surfaces) surfaceOrder_.push_back(surface.get());
    }
  }
  return added;
}

// Meshes have many polygons and few surfaces: each name is looked up once.
void Scene::addMissingSurfaces(ObjectFile &file) {
  // seen views the polygons' own names, which stay put as the loop never changes the mesh;
  // surfaces are added in order of first use.
  std::set<std::string_view> seen;
  for (const Polygon &polygon : file.mesh.polygons) {
    if (!seen.insert(polygon.surface).second) continue;
    if (!file.findSurface(polygon.surface)) addSurface(file, polygon.surface);
  }
}

Surface *Scene::surface(Handle handle) const {
  auto found = surfaceIndex_.find(handle);
  return found == surfaceIndex_.end() ? nullptr : found->second;
}

std::vector<Surface *> Scene::surfaces() const {
  // Returns a copy of the order list.
  return surfaceOrder_;
}

}  // namespace host::scene
