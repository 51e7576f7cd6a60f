/*
 * Keeps two separate stores of loaded assets. Init asks for the shared ones, and OnSharedAsset
 * files materials and the red dot clip as they arrive. For batches, names are queued with
 * AddAsset, StartLoad requests them all, the two batch callbacks count the answers, and Update
 * reports once the counts reach the queue's length. Each request carries the batch number of its
 * time, and ResetBatch raises that number, so late answers are told apart from current ones.
 */
#include "client/shell/preload_resource_component.h"

#include <algorithm>

#include "client/foundation/constants.h"
#include "client/foundation/utils/paths.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"

namespace GamePlay {

using namespace Runtime;
using namespace Engine::Utils;
using Self = PreloadResourceComponent;

void PreloadResourceComponent::Init() {
  using namespace Constants::PreloadResourceNames;
  m_Materials.clear();
  // The forms are loaded only so that they open without delay.
  for (const std::string& assetName :
       {GetMaterialsAsset(UIGrayMat), GetMaterialsAsset(UIMaskMat), GetOutlineMaterialsAsset("TT_MIGHT2"),
        std::string(RedDotAnim), GetUIAsset("Common/ui_mask"), GetUIAsset("Main/main_page"),
        GetUIAsset("Common/ui_loading"), GetUIAsset("Common/ui_tips")}) {
    GameMain::Resource->LoadAsset(assetName, Framework::LoadAssetCallbacks{{this, &Self::OnSharedAsset}});
  }
}

// One callback serves all the shared assets and sorts them by type. A material is kept under its
// full asset name, a prefab only for its "common_red_dot" state; a form has neither and leaves
// nothing here.
void PreloadResourceComponent::OnSharedAsset(const std::string& assetName, const Value& asset, float, const Value&) {
  if (const auto material = asset.AsObject<Material>()) m_Materials[assetName] = material;
  const auto object = asset.AsObject<GameObject>();
  const auto player = object ? object->GetComponentInChildren<ClipPlayer>() : nullptr;
  if (const auto state = player ? player->GetState("common_red_dot") : nullptr) m_Clip = state->GetClip();
}

Handle<Material> PreloadResourceComponent::GetMaterial(std::string_view name) const {
  return FindMaterial(GetMaterialsAsset(name));
}

Handle<Material> PreloadResourceComponent::GetOutlineMaterial(std::string_view name) const {
  return FindMaterial(GetOutlineMaterialsAsset(name));
}

// The map is keyed by full asset name, so both getters must build the name just as Init did. One
// not loaded yet gives null.
Handle<Material> PreloadResourceComponent::FindMaterial(const std::string& assetName) const {
  const auto found = m_Materials.find(assetName);
  return found == m_Materials.end() ? nullptr : found->second;
}

// A name already queued is ignored, so each asset is requested and counted once.
void PreloadResourceComponent::AddAsset(const std::string& assetName) {
  if (std::ranges::find(m_Assets, assetName) == m_Assets.end()) m_Assets.push_back(assetName);
}

void PreloadResourceComponent::StartLoad(Callback<void(int, int)> callback) {
  if (m_Assets.empty()) return callback(0, 0);
  m_LoadedCount = m_FailedCount = 0;
  m_LoadCallback = std::move(callback);
  ++m_Batch;
  // Walks a copy, so a change to m_Assets during a request cannot break the loop.
  for (const std::string& assetName : std::vector(m_Assets)) {
    GameMain::Resource->LoadAsset(assetName, {{this, &Self::OnBatchSuccess}, {this, &Self::OnBatchFailure}},
                                  Value(m_Batch));
  }
}

void PreloadResourceComponent::OnBatchSuccess(const std::string& assetName, const Value& asset, float,
                                              const Value& batch) {
  // Nobody waits for an asset of an earlier batch, so it is given back at once and not counted.
  if (batch != Value(m_Batch)) return GameMain::Resource->UnloadAsset(asset);
  // Counted before the asset is looked at: an empty answer must count too, or Update would wait
  // forever.
  ++m_LoadedCount;
  if (asset.IsNothing() || assetName.empty()) return;
  // A name loaded by an earlier batch may still be held; the new asset takes its place and the old
  // one is given back.
  GameMain::Resource->UnloadAsset(std::exchange(m_LoadedAssets[assetName], asset));
}

void PreloadResourceComponent::OnBatchFailure(const std::string& assetName, Framework::LoadResourceStatus status,
                                              const std::string& error, const Value& batch) {
  if (batch == Value(m_Batch)) ++m_FailedCount;
  Framework::Log::Warning("Preload failed: {}, status={}, error={}", assetName, EnumName(status), error);
}

void PreloadResourceComponent::Update() {
  // Failures count as answers. With 5 names, 4 loaded and 1 failed make 5, and the callback gets
  // (4, 1). Names queued before StartLoad leave the counts at 0, so nothing is reported early.
  if (m_Assets.empty() || m_LoadedCount + m_FailedCount < std::ssize(m_Assets)) return;
  // Taken out first: the callback may start the next batch.
  const auto [callback, loaded, failed] = std::tuple(m_LoadCallback, m_LoadedCount, m_FailedCount);
  ResetBatch();
  callback(loaded, failed);
}

void PreloadResourceComponent::RemoveAllAssets() {
  // The shared materials and the clip stay. The callback of a batch still running is dropped
  // without being called.
  for (const auto& [name, asset] : std::exchange(m_LoadedAssets, {})) GameMain::Resource->UnloadAsset(asset);
  ResetBatch();
}

void PreloadResourceComponent::ResetBatch() {
  ++m_Batch;
  m_Assets.clear();
  m_LoadCallback = nullptr;
  m_LoadedCount = m_FailedCount = 0;
}

REFLECT(PreloadResourceComponent, type) {
  type.Method("Init", &Self::Init);
  type.Method("GetMaterial", &Self::GetMaterial);
  type.Method("GetOutlineMaterial", &Self::GetOutlineMaterial);
  type.Method("GetRedDotClip", &Self::GetRedDotClip);
  type.Method("AddAsset", &Self::AddAsset);
  type.Method("StartLoad", &Self::StartLoad);
  type.Method("RemoveAllAssets", &Self::RemoveAllAssets);
}

}  // namespace GamePlay
