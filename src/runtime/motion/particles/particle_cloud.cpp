/*
 * Simulates the particles of one system and turns them into triangles. Advance ages the living
 * particles, removes the expired ones and then lets EmitOver work out which births fall into the
 * step; Spawn makes them, as it does for a direct Emit. A particle keeps its birth state and its
 * random draws, from which AppendGeometry computes position, size, colour and trail anew at each
 * call. The settings are held by reference, so a change to them also affects particles already
 * alive.
 */
#include "runtime/motion/particles/particle_cloud.h"

#include "runtime/render/geometry.h"

namespace Runtime {
namespace {

// Bounds on the work of one step, whatever the settings say.
constexpr int kMostParticles = 100'000;
constexpr double kShortestCycle = 0.01;
constexpr double kMostCyclesAtOnce = 100;

// Blends between evenly spaced colours. With three colours, a share of 0.75 gives place 1.5,
// halfway between the second and the third. At share 1 both indices stop at the last colour.
Color ColorAt(const std::vector<Color>& colors, float share) {
  if (colors.empty()) return Color::White();
  const float place = Maths::Clamp01(share) * static_cast<float>(colors.size() - 1);
  const size_t index = std::min(ToInteger<size_t>(place), colors.size() - 1);
  return Color::Lerp(colors[index], colors[std::min(index + 1, colors.size() - 1)], place - static_cast<float>(index));
}

}  // namespace

ParticleCloud::ParticleCloud(const ParticleSettings& settings) : m_Settings(settings) {
  // Each cloud differs from the others, and every run of the program is alike.
  static std::mt19937 s_Seeds;
  // The seed generator is shared and default-seeded, so a cloud's sequence depends on how many
  // clouds were made before it.
  m_Random.seed(s_Seeds());
}

float ParticleCloud::Draw() { return std::uniform_real_distribution<float>()(m_Random); }

void ParticleCloud::StartEmitting() {
  m_Emitting = true;
  // A delay is negative time: the first cycle begins when m_Time passes 0. A negative or NaN delay
  // counts as none.
  m_Time = m_Settings.startDelay > 0 ? -m_Settings.startDelay : 0;
}

void ParticleCloud::Advance(float seconds, const Matrix4& toWorld) {
  seconds *= m_Settings.simulationSpeed;
  // Also turns away NaN, which would otherwise spread into every age and into m_Time.
  if (!(seconds > 0) || std::isinf(seconds)) return;

  // The living age before new ones are born, because Spawn already gives a newborn its age at the
  // end of the step.
  for (Particle& particle : m_Particles) {
    particle.spun += m_Settings.spin.Evaluate(particle.spinDraw, particle.age / particle.lifetime) * seconds;
    particle.age += seconds;
  }
  std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

  const double from = std::exchange(m_Time, m_Time + seconds);
  // A step that crosses the end of the delay emits for its later part alone: from -0.05 to 0.05
  // covers 0 to 0.05.
  if (m_Emitting && m_Time > 0) EmitOver(std::max(from, 0.0), m_Time, toWorld);
}

void ParticleCloud::Emit(int count, const Matrix4& toWorld) { Spawn(count, 0, 0, toWorld); }

// Each particle is born at its own moment within the step, so that the frame rate does not show in the stream.
void ParticleCloud::EmitOver(double from, double to, const Matrix4& toWorld) {
  // The lower limit keeps the divisions by the cycle sound for a zero, negative or NaN duration.
  const double cycle = m_Settings.duration > kShortestCycle ? m_Settings.duration : kShortestCycle;
  const double end = m_Settings.looping ? to : std::min(to, cycle);
  // A system that does not loop stops once the step reaches the end of its cycle; the births
  // before that end are still made below.
  m_Emitting = m_Settings.looping || to < cycle;
  const auto spawnAt = [&](double time, int count) {
    if (!m_Settings.emission) return;
    // The age is the time left in the step after the birth, and the share is the place within the
    // cycle, for the curves that run over it.
    Spawn(count, static_cast<float>(to - time), static_cast<float>(std::fmod(time, cycle) / cycle), toWorld);
  };

  const double lastCycle = std::floor(end / cycle);
  // Walks from the cycle that holds `from` to the one that holds `end`. With a cycle of 5, a step
  // from 4.9 to 5.1 looks at cycles 0 and 1. When there are too many, the oldest are skipped.
  for (int back = ToInteger(std::min(lastCycle - std::floor(from / cycle), kMostCyclesAtOnce)); back >= 0; --back) {
    for (const ParticleBurst& burst : m_Settings.bursts) {
      const double time = (lastCycle - back) * cycle + burst.time;
      // Half open, so a burst on the border of two steps fires once, and one at time 0 fires in
      // the first step.
      if (time >= from && time < end) spawnAt(time, burst.count);
    }
  }

  const double rate = m_Settings.rate > 0 ? m_Settings.rate : 0;
  const double lastBirth = std::floor(end * rate);
  // Births lie at whole multiples of 1 / rate. At rate 10, a step from 0.25 to 0.5 counts 5 - 2 =
  // 3, at 0.3, 0.4 and 0.5. A rate of 0 leaves the loop without a turn, so nothing is divided by
  // it.
  for (int back = std::min(ToInteger(lastBirth - std::floor(from * rate)), kMostParticles); back > 0; --back) {
    spawnAt((lastBirth - back + 1) / rate, 1);
  }
}

void ParticleCloud::Spawn(int count, float age, float cycleShare, const Matrix4& toWorld) {
  // In world space the birth place is fixed here; otherwise particles stay in the emitter's space
  // and move with it when drawn.
  const Matrix4 place = m_Settings.worldSpace ? toWorld : Matrix4::Identity();
  // Negative when maxParticles has been lowered below the present count; then nothing is born.
  const int room = Maths::Clamp(m_Settings.maxParticles, 0, kMostParticles) - Count();
  for (count = std::min(count, room); count > 0; --count) {
    const float lifetime = m_Settings.lifetime.Evaluate(Draw(), cycleShare);
    // Skips those that would have died within the step. It also ensures that a stored lifetime is
    // above 0, which the divisions of age by lifetime rely on.
    if (!(age < lifetime)) continue;
    // The draw is centred, so a spread of 90 turns the direction by -45 to 45 degrees.
    const Vector3 direction = Quaternion::Euler(0, 0, (Draw() - 0.5f) * m_Settings.spread) * Vector3::Up();
    const Vector3 inBox = Vector3::Scale(m_Settings.box, {Draw() - 0.5f, Draw() - 0.5f, Draw() - 0.5f});
    m_Particles.push_back({.origin = place.MultiplyPoint(inBox + direction * m_Settings.radius),
                           .velocity = place.MultiplyVector(direction * m_Settings.speed.Evaluate(Draw(), cycleShare)),
                           .age = age,
                           .lifetime = lifetime,
                           .sizeDraw = Draw(),
                           .rotationDraw = Draw(),
                           .spinDraw = Draw()});
  }
}

// Gravity is the only force, so a particle's whole path is known, and a trail needs no history.
Vector3 ParticleCloud::PositionAt(const Particle& particle, float age) const {
  // The usual v * t + g * t * t / 2, factored: gravity 10 at age 2 adds (10 * 1) * 2 = 20.
  return particle.origin + (particle.velocity + m_Settings.gravity * (age / 2)) * age;
}

void ParticleCloud::AppendGeometry(Geometry& geometry, const View& view) const {
  // The quad's axes come from the viewer, not from the particles' matrix, so the emitter's
  // rotation moves the centres but does not tilt the quads.
  const Vector3 right = view.facing * Vector3::Right() * view.sizeScale.x;
  const Vector3 up = view.facing * Vector3::Up() * view.sizeScale.y;
  for (const Particle& particle : m_Particles) {
    const float share = particle.age / particle.lifetime;
    const float size = m_Settings.size.Evaluate(particle.sizeDraw, share);
    const Color color = ColorAt(m_Settings.colors, share);
    if (m_Settings.trail.enabled) AppendTrail(geometry, view, particle, size * view.sizeScale.x, color);

    const float angle = (m_Settings.rotation.Evaluate(particle.rotationDraw, share) + particle.spun) * Maths::Deg2Rad;
    const Vector3 across = (right * std::cos(angle) + up * std::sin(angle)) * (size / 2);
    const Vector3 along = (up * std::cos(angle) - right * std::sin(angle)) * (size / 2);
    const Vector3 center = view.fromParticles.MultiplyPointAffine(PositionAt(particle, particle.age));
    geometry.AddQuad({center - across - along, color, {0, 0}}, {center - across + along, color, {0, 1}},
                     {center + across + along, color, {1, 1}}, {center + across - along, color, {1, 0}});
  }
}

// Builds a ribbon of two vertices per point, from the particle back along its path, fading to
// transparent at the tail.
void ParticleCloud::AppendTrail(Geometry& geometry, const View& view, const Particle& particle, float size,
                                Color color) const {
  const auto first = static_cast<uint32_t>(geometry.vertices.size());
  for (uint32_t i = 0; i < kTrailPoints; ++i) {
    const float share = static_cast<float>(i) / (kTrailPoints - 1);
    // Reaches back no further than the birth: at age 0.1 with 0.3 seconds of trail, the ribbon
    // spans 0.1.
    const float age = particle.age - std::min(m_Settings.trail.seconds, particle.age) * share;
    const Vector3 center = view.fromParticles.MultiplyPointAffine(PositionAt(particle, age));
    // The derivative of PositionAt, so the ribbon's sides stand square to the path at this point.
    const Vector3 heading = view.fromParticles.MultiplyVector(particle.velocity + m_Settings.gravity * age);
    const Vector3 side = Vector3::Cross(heading, view.facing * Vector3::Forward()).Normalized() *
                         (size * m_Settings.trail.width.Evaluate(particle.sizeDraw, share) / 2);
    const Color32 faded = color.WithAlpha(color.a * (1 - share));
    geometry.vertices.push_back({center - side, faded, {0, 0.5f}});
    geometry.vertices.push_back({center + side, faded, {1, 0.5f}});
    if (i == 0) continue;
    // Joins this pair of vertices to the one before: for i = 1 these are first to first + 3.
    const uint32_t left = first + 2 * i;
    geometry.AddTriangle(left - 2, left - 1, left + 1);
    geometry.AddTriangle(left + 1, left, left - 2);
  }
}

}  // namespace Runtime
