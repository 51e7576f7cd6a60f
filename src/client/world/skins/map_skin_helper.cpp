/*
 * Looks up or builds the shared tilemap layers under the two background roots, sets how their
 * renderers sort, and clears cells from them. A request for a layer resolves the root, searches
 * its children by name, and only then creates a child. Sort settings are copied from a sample
 * renderer, the first one found under the same root. Clearing by zone first turns the zone id into
 * a cell rectangle through the zone's MapGridRenderer, then visits each tilemap under both roots.
 * Roots, samples and grid renderers are remembered after their first lookup and looked up again
 * when their handles no longer hold.
 */
#include "client/world/skins/map_skin_helper.h"

#include <algorithm>

#include "client/foundation/kiln_extensions.h"
#include "client/world/map/grid_renderers.h"
#include "client/world/map/map_config.h"
#include "client/world/map/map_entity.h"
#include "client/world/map/surface_tiles.h"
#include "runtime/render/tilemaps/tilemap_renderer.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// Added to the order index of a terrain layer that has no other renderer to follow: index 2 sorts
// at 52.
constexpr int kTerrainOrderWithoutSample = 50;
// Added to the stack index of a surface layer whose material declares no order of its own: index 2
// sorts at 12.
constexpr int kSurfaceOrderBase = 10;
constexpr char kTerrainLayer[] = "Terrain";

// [low, high) of a tilemap's cells along one axis, met with [from, to).
struct Span {
  int low;
  int high;
  bool IsEmpty() const { return low >= high; }
};

// Spans that do not overlap come out with low above high: [0, 3) met with [5, 8) gives low 5 and
// high 3. That is why IsEmpty tests with >= and not for equality.
Span Meet(Span a, Span b) { return {std::max(a.low, b.low), std::min(a.high, b.high)}; }

// Orders the two ends, so a negative size also gives a proper span: origin 3 with size -2 becomes
// [1, 3).
Span SpanOf(int origin, int size) { return {std::min(origin, origin + size), std::max(origin, origin + size)}; }

// Walks the intersection of a rectangle with each tilemap under the root, x outermost, then y, then z.
template <class Visit>
void ForEachLayerCell(const Handle<GameObject>& root, int ox, int oy, int w, int h, Visit visit) {
  if (w <= 0 || h <= 0 || !root || root->GetTransform()->Children().empty()) return;
  const auto children = root->GetTransform()->Children();
  for (const auto& child : children) {
    const auto tilemap = child->GetGameObject()->GetComponent<Tilemap>();
    if (!tilemap) continue;
    const auto [origin, size] = tilemap->GetCellBounds();
    const Span xs = Meet(SpanOf(origin.x, size.x), {ox, ox + w});
    const Span ys = Meet(SpanOf(origin.y, size.y), {oy, oy + h});
    // The rectangle limits only x and y; z covers the full depth of the tilemap.
    const Span zs = SpanOf(origin.z, size.z);
    // The visitor is called even if the rectangle misses this tilemap, so it has to test the spans
    // itself.
    visit(*tilemap, child->GetGameObject()->GetComponent<SurfaceLayer>(), xs, ys, zs);
  }
}

}  // namespace

// Looks the path up only while the stored handle is empty. A miss stores nothing lasting, so a
// root that appears later is found by the next call.
Handle<GameObject> MapSkinHelper::RootAt(Handle<GameObject>& stored, std::string_view path) {
  if (!m_Entity) return nullptr;
  if (!stored) {
    const auto found = m_Entity->GetTransform()->Find(path);
    stored = found ? found->GetGameObject() : nullptr;
  }
  return stored;
}

Handle<GameObject> MapSkinHelper::SharedTerrainRoot() { return RootAt(m_SharedTerrainRoot, k_BackgroundTerrainPath); }

Handle<GameObject> MapSkinHelper::SharedSurfaceRoot() { return RootAt(m_SharedSurfaceRoot, k_BackgroundSurfacePath); }

// Names.

std::string MapSkinHelper::SanitizeHierarchySegment(const std::string& raw) {
  if (raw.empty()) return "_empty";
  std::string clean = raw;
  std::ranges::replace(clean, '\\', '_');
  std::ranges::replace(clean, '/', '_');
  return clean;
}

// The key "rock/wet" gives "Terrain_rock_wet".
std::string MapSkinHelper::BuildTerrainLayerName(const std::string& resKey) {
  return std::string(k_TerrainLayerPrefix) + SanitizeHierarchySegment(resKey);
}

std::string MapSkinHelper::BuildSurfaceLayerName(const std::string& resKey) {
  return std::string(k_SurfaceLayerPrefix) + SanitizeHierarchySegment(resKey);
}

// Besides equality with the cleaned or the raw key, either text may be the tail of the other: for
// the key "rock" the suffix "wet_rock" matches, and for the key "wet_rock" the suffix "rock" does.
bool MapSkinHelper::LayerSuffixMatchesResKey(std::string_view suffix, std::string_view resKey,
                                             std::string_view sanitized) {
  return suffix == sanitized || suffix == resKey || (!sanitized.empty() && suffix.ends_with(sanitized)) ||
         (!sanitized.empty() && sanitized.ends_with(suffix));
}

Handle<GameObject> MapSkinHelper::FindResKeyedTilemapChild(Handle<GameObject> root, const std::string& resKey,
                                                           std::string_view prefix) {
  if (!root || resKey.empty()) return nullptr;
  const std::string sanitized = SanitizeHierarchySegment(resKey);
  const std::string exact = std::string(prefix) + sanitized;
  const auto children = root->GetTransform()->Children();
  // The exact name gets a pass of its own before the looser match. With the children
  // "Terrain_wet_rock" and "Terrain_rock", the key "rock" must give the second, although the first
  // also ends in "rock".
  for (const auto& child : children) {
    const auto object = child->GetGameObject();
    if (object->GetComponent<Tilemap>() && object->Name() == exact) return object;
  }
  for (const auto& child : children) {
    const auto object = child->GetGameObject();
    const std::string& name = object->Name();
    if (!object->GetComponent<Tilemap>() || !name.starts_with(prefix)) continue;
    const std::string_view suffix = name.size() > prefix.size() ? std::string_view(name).substr(prefix.size()) : "";
    if (LayerSuffixMatchesResKey(suffix, resKey, sanitized)) return object;
  }
  return nullptr;
}

// Layers.

Handle<Tilemap> MapSkinHelper::GetOrCreateTerrainTilemap(const std::string& resKey, int orderIndex) {
  const auto root = SharedTerrainRoot();
  if (!root) return nullptr;
  // A layer that already exists is returned as it is; the order index counts only for a new one.
  if (const auto found = FindResKeyedTilemapChild(root, resKey, k_TerrainLayerPrefix)) {
    if (const auto tilemap = found->GetComponent<Tilemap>()) return tilemap;
  }
  const auto tilemap = CreateTerrainResTilemap(root, resKey, orderIndex);
  tilemap->GetTransform()->SetSiblingIndex(orderIndex);
  return tilemap;
}

// Unlike terrain, an existing surface layer gets its index and sorting applied again on each
// request, so a changed stack order reaches layers made earlier.
Handle<Tilemap> MapSkinHelper::GetOrCreateSurfaceTilemap(const std::string& resKey, int orderIndex) {
  const auto root = SharedSurfaceRoot();
  if (!root) return nullptr;
  if (const auto found = FindResKeyedTilemapChild(root, resKey, k_SurfaceLayerPrefix)) {
    if (const auto tilemap = found->GetComponent<Tilemap>()) {
      ConfigureSurfaceLayer(found, resKey, orderIndex);
      SurfaceLayer::RegisterTilemap(tilemap);
      return tilemap;
    }
  }
  const auto tilemap = CreateSurfaceResTilemap(root, resKey, orderIndex);
  tilemap->GetTransform()->SetSiblingIndex(orderIndex);
  // CreateLayer adds no SurfaceLayer; this call does. On both paths the component is thus in place
  // before the tilemap is registered.
  ConfigureSurfaceLayer(tilemap->GetGameObject(), resKey, orderIndex);
  SurfaceLayer::RegisterTilemap(tilemap);
  return tilemap;
}

// Makes the child with the parent's layer and resets its local transform, so that it adds no
// offset or scaling of its own to the root's space. The callers fetch the TilemapRenderer without
// a null test and rely on it being added here.
Handle<Tilemap> MapSkinHelper::CreateLayer(Handle<GameObject> parent, const std::string& name) {
  const auto layer = GameObject::Make(name);
  layer->SetLayer(parent->Layer());
  layer->GetTransform()->SetParent(parent->GetTransform(), false);
  layer->GetTransform()->SetLocalPosition({});
  layer->GetTransform()->SetLocalRotation({});
  layer->GetTransform()->SetLocalScale({1, 1, 1});
  const auto tilemap = layer->AddComponent<Tilemap>();
  layer->AddComponent<TilemapRenderer>();
  return tilemap;
}

// The new layer is already a child of the root when it is sorted, so the search for a sample can
// find the layer itself.
Handle<Tilemap> MapSkinHelper::CreateTerrainResTilemap(Handle<GameObject> parent, const std::string& resKey,
                                                       int orderIndex) {
  const auto tilemap = CreateLayer(parent, BuildTerrainLayerName(resKey));
  ApplyTerrainRendererSort(*tilemap->GetGameObject()->GetComponent<TilemapRenderer>(), orderIndex);
  return tilemap;
}

Handle<Tilemap> MapSkinHelper::CreateSurfaceResTilemap(Handle<GameObject> parent, const std::string& resKey,
                                                       int orderIndex) {
  const auto tilemap = CreateLayer(parent, BuildSurfaceLayerName(resKey));
  const auto renderer = tilemap->GetGameObject()->GetComponent<TilemapRenderer>();
  // The first layer under a root without renderers is its own sample, and starts from the settings without one.
  if (SampleBackgroundSurfaceRenderer() == renderer) {
    // ApplySurfaceRendererSort leaves the sorting layer and sort order alone when the sample is
    // the renderer itself, so they have to be set before it runs.
    renderer->SetSortingLayerName(kTerrainLayer);
    renderer->SetSortOrder(TilemapRenderer::SortOrder::TopRight);
  }
  ApplySurfaceRendererSort(*renderer, resKey, orderIndex);
  return tilemap;
}

void MapSkinHelper::ConfigureSurfaceLayer(Handle<GameObject> layer, const std::string& resKey, int surfaceStackIndex) {
  // A layer found by name may lack either component, so both are added where missing before they
  // are used.
  Engine::KilnExtensions::AddMissingComponent<SurfaceLayer>(*layer)->SetRenderingIndex(surfaceStackIndex);
  ApplySurfaceRendererSort(*Engine::KilnExtensions::AddMissingComponent<TilemapRenderer>(*layer), resKey,
                           surfaceStackIndex);
}

// Sorting.

Handle<TilemapRenderer> MapSkinHelper::Sample(Handle<TilemapRenderer>& stored, const Handle<GameObject>& root) {
  // The first renderer found stays the sample while its handle holds, so layers made later follow
  // the same one even if the children are reordered. Without a renderer nothing is stored, and the
  // next call searches again.
  if (stored) return stored;
  if (!root) return nullptr;
  for (const auto& child : root->GetTransform()->Children()) {
    if (const auto renderer = child->GetGameObject()->GetComponent<TilemapRenderer>()) return stored = renderer;
  }
  return nullptr;
}

Handle<TilemapRenderer> MapSkinHelper::SampleBackgroundTerrainRenderer() {
  return Sample(m_SampleTerrainRenderer, SharedTerrainRoot());
}

Handle<TilemapRenderer> MapSkinHelper::SampleBackgroundSurfaceRenderer() {
  return Sample(m_SampleSurfaceRenderer, SharedSurfaceRoot());
}

void MapSkinHelper::ApplyTerrainRendererSort(TilemapRenderer& renderer, int orderIndex) {
  // A new layer under a root without renderers finds itself: it is the first, and sorts as without a sample.
  const auto sample = SampleBackgroundTerrainRenderer();
  if (!sample || sample.Get() == &renderer) return renderer.SetSortingOrder(orderIndex + kTerrainOrderWithoutSample);
  renderer.SetSortingLayerId(sample->SortingLayerId());
  renderer.SetMode(sample->GetMode());
  // The order is relative to the sample: if the first layer was made with index 0 and sorts at 50,
  // a layer with index 1 sorts at 51.
  renderer.SetSortingOrder(orderIndex + sample->SortingOrder());
}

// There are three cases. Another renderer as sample passes on its sorting layer, mode and sort
// order; with no sample the fixed settings apply; and a renderer that is its own sample keeps what
// it has. The sorting order is set in all three and does not depend on the sample.
void MapSkinHelper::ApplySurfaceRendererSort(TilemapRenderer& renderer, const std::string& resKey,
                                             int surfaceStackIndex) {
  if (const auto sample = SampleBackgroundSurfaceRenderer(); sample && sample.Get() != &renderer) {
    renderer.SetSortingLayerId(sample->SortingLayerId());
    renderer.SetMode(sample->GetMode());
    renderer.SetSortOrder(sample->GetSortOrder());
  } else if (!sample) {
    renderer.SetSortingLayerName(kTerrainLayer);
    renderer.SetSortOrder(TilemapRenderer::SortOrder::TopRight);
  }
  renderer.SetSortingOrder(GetSurfaceSortingOrder(resKey, surfaceStackIndex));
}

// An order declared for the key's surface material replaces the computed one entirely, so the
// stack index then has no effect. Otherwise index 3 gives 13, as it also does for an empty key.
int MapSkinHelper::GetSurfaceSortingOrder(const std::string& resKey, int surfaceStackIndex) {
  const int base = surfaceStackIndex + kSurfaceOrderBase;
  if (resKey.empty()) return base;
  const int declared =
      SurfaceMaterialTypeExtend::GetDefaultSortingOrder(SurfaceMaterialTypeExtend::GetSurfaceMaterialType(resKey));
  return declared == SurfaceMaterialTypeExtend::kNoSortingOrder ? base : declared;
}

// Zones.

bool MapSkinHelper::TryGetZoneGridCellBounds(const std::string& zoneId, int& offsetX, int& offsetY, int& width,
                                             int& height) {
  // Zeroed first, so a missing entity, zone or grid renderer leaves all four outputs at 0.
  offsetX = offsetY = width = height = 0;
  if (!m_Entity) return false;
  const auto zone = m_Entity->GetZone(zoneId);
  if (!zone) {
    // Drops the remembered renderer of a zone that is gone, so the map keeps no entry for it.
    m_ZoneGridRendererByZoneId.erase(zoneId);
    return false;
  }
  Handle<MapGridRenderer>& stored = m_ZoneGridRendererByZoneId[zoneId];
  // The remembered renderer counts only while it sits on the object that now stands for this zone
  // id; if the zone was replaced, it is fetched anew.
  if (!stored || stored->GetGameObject() != zone) stored = zone->GetComponent<MapGridRenderer>();
  if (!stored) {
    // The index operator above has already made an entry, so it is removed again. `stored` refers
    // into that entry and must not be used after this.
    m_ZoneGridRendererByZoneId.erase(zoneId);
    return false;
  }
  offsetX = stored->GridOffsetX();
  offsetY = stored->GridOffsetY();
  width = stored->GridSizeX();
  height = stored->GridSizeY();
  return width > 0 && height > 0;
}

// True means that the zone's bounds were known, not that a tile was removed.
bool MapSkinHelper::ClearTilesInZone(const std::string& zoneId) {
  int x, y, w, h;
  if (!TryGetZoneGridCellBounds(zoneId, x, y, w, h)) return false;
  ClearTilesInRect(x, y, w, h);
  return true;
}

// The column is an absolute cell coordinate, not an index within the zone: with offset 4 and width
// 3, the columns 4, 5 and 6 are accepted and others are ignored.
void MapSkinHelper::ClearTilesInZoneColumn(const std::string& zoneId, int columnX) {
  int x, y, w, h;
  if (!TryGetZoneGridCellBounds(zoneId, x, y, w, h) || columnX < x || columnX >= x + w) return;
  ClearTilesInRect(columnX, y, 1, h);
}

// The same kept cells apply to the terrain and the surface layers.
void MapSkinHelper::ClearTilesInZoneExcept(const std::string& zoneId, const CellSet* keptCells) {
  int x, y, w, h;
  if (!TryGetZoneGridCellBounds(zoneId, x, y, w, h)) return;
  ClearTilesInRectExcept(SharedTerrainRoot(), x, y, w, h, keptCells);
  ClearTilesInRectExcept(SharedSurfaceRoot(), x, y, w, h, keptCells);
}

void MapSkinHelper::ClearTilesInRect(int ox, int oy, int w, int h) {
  ClearTilesInRect(SharedTerrainRoot(), ox, oy, w, h);
  ClearTilesInRect(SharedSurfaceRoot(), ox, oy, w, h);
}

void MapSkinHelper::ClearTilesInRect(Handle<GameObject> layerRoot, int ox, int oy, int w, int h) {
  ForEachLayerCell(
      layerRoot, ox, oy, w, h, [](Tilemap& tilemap, const Handle<SurfaceLayer>& layer, Span xs, Span ys, Span zs) {
        if (!xs.IsEmpty() && !ys.IsEmpty() && !zs.IsEmpty()) {
          tilemap.ClearBlock({{xs.low, ys.low, zs.low}, {xs.high - xs.low, ys.high - ys.low, zs.high - zs.low}});
        }
        if (layer) {
          // The pattern data takes sizes for x and y but an inclusive last z, hence the minus one:
          // a depth of [0, 1) is passed as 0 to 0.
          layer->ClearPatternDataInAxisAlignedBox(xs.low, ys.low, xs.high - xs.low, ys.high - ys.low, zs.low,
                                                  zs.high - 1);
        }
        tilemap.RefreshAllTiles();
      });
}

// Goes cell by cell instead of clearing a block, since kept cells may lie anywhere in the
// rectangle. A null set keeps nothing, so the whole rectangle is cleared.
void MapSkinHelper::ClearTilesInRectExcept(Handle<GameObject> layerRoot, int ox, int oy, int w, int h,
                                           const CellSet* keptCells) {
  ForEachLayerCell(layerRoot, ox, oy, w, h,
                   [&](Tilemap& tilemap, const Handle<SurfaceLayer>& layer, Span xs, Span ys, Span zs) {
                     if (xs.IsEmpty() || ys.IsEmpty() || zs.IsEmpty()) return;
                     for (int x = xs.low; x < xs.high; ++x) {
                       for (int y = ys.low; y < ys.high; ++y) {
                         for (int z = zs.low; z < zs.high; ++z) {
                           // The set compares all three coordinates, so keeping a cell at z 0 does
                           // not keep the one above it at z 1.
                           if (keptCells && keptCells->contains({x, y, z})) continue;
                           tilemap.SetTile({x, y, z}, nullptr);
                           if (layer) layer->ClearPatternValue({x, y, z});
                         }
                       }
                     }
                     // Runs once per layer after its loops, when all cleared pattern values are in
                     // place.
                     if (layer) layer->RefreshData();
                   });
}

}  // namespace GamePlay
