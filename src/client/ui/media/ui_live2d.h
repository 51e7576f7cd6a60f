#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/services/sound/sound.h"
#include "framework/resources/load_callbacks.h"
#include "runtime/motion/puppets/puppet_raycaster.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"
#include "runtime/toolkit/graphics/raw_image.h"

namespace Framework {
struct PlaySoundSuccessEventArgs;
}

namespace Runtime {
class AudioSource;
class Camera;
class Puppet;
class Animator;
class PuppetAnimationController;
class PuppetAudioMouthInput;
class PuppetExpressions;
class PuppetLook;
class PuppetMouth;
class PuppetRender;
class PuppetUpdate;
class RenderTexture;
}  // namespace Runtime

namespace Engine {

// Hands out the x places of the Live2D rigs, 100 apart, so that no rig's camera sees another's model. Released places
// are taken again, the latest first.
class UILive2DManager {
 public:
  static constexpr float SlotSpacing = 100;
  static constexpr int MaxSlotCount = 256;

  static UILive2DManager& Instance();
  // The x, and the slot to give back. Throws when every slot is taken.
  std::tuple<float, int> AcquirePosX();
  void ReleaseSlot(int slot);

 private:
  std::vector<int> m_FreeSlots;
  int m_NextSlot = 0;
};

// The raw image that shows a Live2D rig's texture, and casts a click's ray into the rig's model.
class ZuviRawImage final : public Runtime::RawImage, public Runtime::IPointerClickHandler {
 public:
  void SetCamera(Runtime::Handle<Runtime::Camera> camera, Runtime::Handle<Runtime::PuppetRaycaster> raycaster);
  int HitCount() const { return m_hitCount; }
  const std::vector<Runtime::PuppetRaycaster::Hit>& Hits() const { return m_RaycastResults; }

  void OnPointerClick(Runtime::PointerEventData& event) override;

 private:
  REFLECTED(ZuviRawImage);

  Runtime::Handle<Runtime::Camera> _targetCamera;
  Runtime::Handle<Runtime::PuppetRaycaster> m_Raycaster;
  std::vector<Runtime::PuppetRaycaster::Hit> m_RaycastResults;
  int m_hitCount = 0;
};

// Puts an animated Live2D character into a form: the model stands away from the UI on the layer "Live2D", a camera
// of its own draws it into a texture, and the raw image on the widget shows that. Scripts load the model, play its
// motions and expressions, zoom it and play voice lines that its mouth follows. The model is shown only once it is
// framed and drawn.
class UILive2D final : public Runtime::Behaviour, public IVoicePlayer {
 public:
  struct Live2DModelData {
    std::string ModelPath;
    std::vector<std::string> AnimationPaths;
    std::string ExpressionPath;
    bool EnableLookAt = true;
    bool EnableMouthSync = false;
  };
  using LoadCallback = Runtime::Callback<void(bool, Runtime::Handle<Runtime::Transform>)>;

  static int ResolveUpdateInterval();
  static void RefreshAllUpdateIntervals();
  void ApplyUpdateInterval(int interval);

  void LoadModel(const std::string& modelPath = {}, LoadCallback callback = {}, int priority = -1);
  void PlayAnimation(const std::string& animationName, bool loop = false, Runtime::Callback<void(float)> callback = {});
  void PlayExpression(int expressionIndex);
  int PlayAudio(const std::string& assetsName, Runtime::Action onComplete) override;
  void StopAudio(float fadeOutSeconds = 0);
  void SetScale(float scale);
  void UnloadModel();
  void SetCubismUpdateEnabled(bool enabled);
  void SetAudioSource(Runtime::Handle<Runtime::AudioSource> source);
  bool AdjustModelScale();

  Runtime::Handle<Runtime::Puppet> Model() const { return m_CubismModel; }
  Runtime::Handle<Runtime::Camera> RenderCamera() const { return m_Live2DCamera; }
  Runtime::Handle<Runtime::RenderTexture> Texture() const { return m_RenderTexture; }
  Runtime::Handle<ZuviRawImage> RawImage() const { return m_RawImage; }
  bool IsModelLoaded() const { return m_IsModelLoaded; }
  int Slot() const { return m_PositionSlot; }

 private:
  REFLECTED(UILive2D);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Initialize();
  void CreateRenderCamera();
  void CreateRenderTexture();
  void CleanupRenderTexture();
  void ClearRenderTexture();
  void EnsureLoadAssetCallbacks();
  void OnModelLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                     const Runtime::Value& userData);
  void OnModelLoadFailed(const std::string& assetName, Framework::LoadResourceStatus status,
                         const std::string& errorMessage, const Runtime::Value& userData);
  void OnAssetLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                     const Runtime::Value& userData);
  bool CreateModelFromAsset(Runtime::Handle<Runtime::GameObject> asset);
  void AdjustMaterialSettings();
  void SetupLookAt();
  bool TextureDiffersFromRect() const;
  void StartRendering();
  void StopRendering();
  void CancelWarmup();
  Runtime::Routine FirstFrameWarmupRoutine();
  Runtime::Routine RecreateTextureLater();
  void OnSoundPlayed(const Framework::PlaySoundSuccessEventArgs& played);

  Live2DModelData m_ModelData;
  int m_SortingOrder = 0;
  float m_MaterialBrightness = 1.2f;
  float m_MaterialContrast = 1;
  Runtime::Handle<ZuviRawImage> m_RawImage;

  LoadCallback m_callBack;
  int m_LoadSerial = 0;
  std::optional<Framework::LoadAssetCallbacks> m_ModelLoadCallbacks;
  std::optional<Framework::LoadAssetCallbacks> m_AnimLoadCallbacks;
  std::optional<Framework::LoadAssetCallbacks> m_ExpressionLoadCallbacks;
  Runtime::Handle<Runtime::Puppet> m_CubismModel;
  Runtime::Handle<Runtime::Animator> m_MotionController;
  Runtime::Handle<Runtime::PuppetAnimationController> m_live2DController;
  Runtime::Handle<Runtime::PuppetExpressions> m_ExpressionController;
  Runtime::Handle<Runtime::PuppetLook> m_LookController;
  Runtime::Handle<Runtime::PuppetMouth> m_MouthController;
  Runtime::Handle<Runtime::PuppetRender> m_RenderController;
  Runtime::Handle<Runtime::PuppetUpdate> m_UpdateController;
  Runtime::Handle<Runtime::PuppetAudioMouthInput> mouthController;
  Runtime::Handle<Runtime::PuppetRaycaster> m_Raycaster;
  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  Runtime::Handle<Runtime::RenderTexture> m_RenderTexture;
  Runtime::Handle<Runtime::Camera> m_Live2DCamera;
  Runtime::Handle<Runtime::GameObject> m_Live2DContainer;
  bool m_IsInitialized = false;
  bool m_IsModelLoaded = false;
  Runtime::RoutineHandle m_FirstFrameRoutine;
  Runtime::Color m_WarmupRestoreColor = Runtime::Color::White();
  float m_Scale = 1;
  static constexpr int MaxBoundsAdjustAttempts = 60;
  int m_AudioSerialId = -1;
  float m_X = 0;
  int m_PositionSlot = -1;
};

}  // namespace Engine
