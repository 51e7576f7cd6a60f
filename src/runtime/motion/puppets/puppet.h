#pragma once

#include <string>
#include <vector>

#include "runtime/motion/puppets/puppet_model.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

class Material;
class Mesh;
class MeshRenderer;
class Puppet;

// One parameter of a puppet, on an object of its own under "Parameters", so that clips drive it by path:
// { "path": "Parameters/ParamAngleX", "type": "PuppetParameter", "field": "m_Value" }.
class PuppetParameter final : public Behaviour {
 public:
  float Minimum() const { return m_Minimum; }
  float Maximum() const { return m_Maximum; }
  float Default() const { return m_Default; }
  // Kept within the range.
  float Value() const { return m_Value; }
  void SetValue(float value);

  void OnSavedFieldsChanged() override { SetValue(m_Value); }

 private:
  friend Puppet;
  REFLECTED(PuppetParameter);

  float m_Minimum = 0;
  float m_Maximum = 1;
  float m_Default = 0;
  float m_Value = 0;
};

// A component beside a puppet that changes what its parameters show, after the clips and scripts have set them: an
// expression, where it looks, the mouth. The puppet calls them in the order of its components at each update.
class IPuppetDriver {
 public:
  virtual void Drive(Puppet& puppet, float seconds) = 0;

 protected:
  ~IPuppetDriver() = default;
};

// Shows a puppet model: its parameters become objects under "Parameters", its parts objects under "Parts", each with a
// mesh renderer, drawn with the model's sprites. It poses the parts late in every `interval`-th frame, or at once when
// asked, unless an update switch beside it is off.
class Puppet final : public Behaviour {
 public:
  Handle<PuppetModel> Model() const { return m_Model; }
  int UpdateInterval() const { return m_UpdateInterval; }
  // At least 1.
  void SetUpdateInterval(int frames) { m_UpdateInterval = std::max(frames, 1); }
  // Drives and poses now, whatever the interval.
  void UpdateNow();

  const std::vector<Handle<PuppetParameter>>& Parameters() const { return m_Parameters; }
  Handle<PuppetParameter> FindParameter(std::string_view name) const;
  // Of the last pose, after the drivers.
  float ShownValue(std::string_view name) const;

  // For drivers, during Drive: the value that will be shown, by the parameter's index, or -1 for none.
  int ParameterIndex(std::string_view name) const { return m_Model ? m_Model->FindParameter(name) : -1; }
  float& Working(int index) { return m_Working[static_cast<size_t>(index)]; }
  void Clamp(int index);

  const std::vector<Handle<MeshRenderer>>& Parts() const { return m_Renderers; }

 private:
  REFLECTED(Puppet);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Build();
  void Pose(bool force);
  void Show(size_t part, const PuppetModel::Pose& pose);
  void Paint(size_t part, Handle<Sprite> sprite, float opacity);

  Handle<PuppetModel> m_Model;
  Handle<Material> m_Material;  // false: the default sprite material
  int m_UpdateInterval = 1;

  std::vector<Handle<PuppetParameter>> m_Parameters;
  std::vector<Handle<Transform>> m_Places;
  std::vector<Handle<MeshRenderer>> m_Renderers;
  std::vector<Handle<Mesh>> m_Meshes;
  std::vector<PuppetModel::Pose> m_Shown;
  std::vector<float> m_Working;
  std::vector<float> m_Posed;  // the working values of the last pose
  Handle<Behaviour> m_Switch;  // the update switch, if there is one
  int m_Frames = 0;
  float m_Seconds = 0;  // since the last update
};

}  // namespace Runtime
