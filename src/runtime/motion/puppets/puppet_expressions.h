#pragma once

#include <string>
#include <vector>

#include "runtime/motion/puppets/puppet.h"

namespace Runtime {

// The faces a puppet can make: each moves some parameters, by adding, multiplying or setting a value. An asset
// (docs/formats/puppets.md).
class PuppetExpressionList final : public Object {
 public:
  enum class Blend { Add, Multiply, Set };
  struct Target {
    std::string parameter;
    float value = 0;
    Blend blend = Blend::Add;
  };
  struct Expression {
    std::string name;
    float fade = 0.2f;  // seconds to come in
    std::vector<Target> targets;
  };

  static Handle<PuppetExpressionList> Read(const JsonNode& document);

  const std::vector<Expression>& Expressions() const { return m_Expressions; }

 private:
  std::vector<Expression> m_Expressions;
};

// Shows one expression of its list at a time, fading it in.
class PuppetExpressions final : public Behaviour, public IPuppetDriver {
 public:
  Handle<PuppetExpressionList> List() const { return m_Expressions; }
  int Count() const { return m_Expressions ? static_cast<int>(m_Expressions->Expressions().size()) : 0; }
  // -1 for none.
  int CurrentExpressionIndex() const { return m_Current; }
  void SetCurrentExpressionIndex(int index);

  void Drive(Puppet& puppet, float seconds) override;

 private:
  REFLECTED(PuppetExpressions);

  Handle<PuppetExpressionList> m_Expressions;
  int m_Current = -1;
  float m_Weight = 0;
};

}  // namespace Runtime
