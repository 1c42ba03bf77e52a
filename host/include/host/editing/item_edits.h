// Item edits as the application makes them while an artist works: before an
// edit that renumbers items it asks every plug-in instance which items it
// uses, then makes the edit, then tells every instance the ids that changed.
#ifndef HOST_EDITING_ITEM_EDITS_H
#define HOST_EDITING_ITEM_EDITS_H

#include <vector>

#include <lwsdk/types.h>

#include "host/scene/scene.h"

namespace host::editing {

// Calls the use-items callback of every live instance: the scene's masters
// and shaders, then every module node of every node editor, in the order
// they were made. Main thread.
void askUsedItems();

// Calls the change-id callback of every live instance (as askUsedItems
// orders them) with `changes` as the application passes them: pairs (old,
// new), a deleted item's new id LWITEM_NULL, ended by an old id of
// LWITEM_NULL. Nothing when `changes` is empty. Main thread.
void tellIdChanges(const std::vector<scene::IdChange> &changes);

// Deletes an item from the scene the way the application does
// (askUsedItems, Scene::removeItem, tellIdChanges) and returns the changes.
// Throws std::invalid_argument for an unknown item or the scene's only
// camera, before anything is asked.
std::vector<scene::IdChange> deleteItem(scene::Scene &scene, LWItemID id);

}  // namespace host::editing

#endif
