/*
 * Reads lists of expressions from JSON and blends the current one into a puppet's working values.
 * Choosing an expression sets the weight back to zero; each Drive then raises it towards 1 and
 * applies the targets in list order, on top of what is already in the working values.
 */
#include "runtime/motion/puppets/puppet_expressions.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

Handle<Object> ReadList(const JsonNode& document, AssetResolver&) { return PuppetExpressionList::Read(document); }

const AssetKind kExpressionLists({".expressions"}, JsonDecoder(&ReadList));

}  // namespace

Handle<PuppetExpressionList> PuppetExpressionList::Read(const JsonNode& document) {
  document.AllowOnly({"expressions"});
  Handle<PuppetExpressionList> list = Create<PuppetExpressionList>();
  // Destroys the half-read list if reading stops early; the exchange at the end empties the
  // handle, so a finished list survives.
  const ScopeExit cleanUp([&] { DestroyImmediate(list); });
  for (const JsonNode& node : document["expressions"].Elements()) {
    node.AllowOnly({"name", "fade", "targets"});
    Expression expression{.name = node["name"].Text()};
    if (const auto fade = node.Find("fade")) {
      // The negated comparison also turns away NaN, which a plain "less than zero" would let
      // through.
      if (!(fade->Float() >= 0) || !std::isfinite(fade->Float())) fade->Fail("expected seconds, not negative");
      expression.fade = fade->Float();
    }
    for (const JsonNode& target : node["targets"].Elements()) {
      target.AllowOnly({"parameter", "value", "blend"});
      if (!std::isfinite(target["value"].Float())) target["value"].Fail("expected a finite number");
      Target made{target["parameter"].Text(), target["value"].Float()};
      if (const auto blend = target.Find("blend")) made.blend = FromJson<Blend>(*blend);
      expression.targets.push_back(std::move(made));
    }
    list->m_Expressions.push_back(std::move(expression));
  }
  return std::exchange(list, nullptr);
}

void PuppetExpressions::SetCurrentExpressionIndex(int index) {
  if (index == m_Current) return;
  // An index outside the list becomes -1. The weight restarts, so the old expression drops out at
  // once while the new one fades in.
  m_Current = index >= 0 && index < Count() ? index : -1;
  m_Weight = 0;
}

void PuppetExpressions::Drive(Puppet& puppet, float seconds) {
  if (m_Current < 0 || m_Current >= Count()) return;
  const PuppetExpressionList::Expression& expression = m_Expressions->Expressions()[m_Current];
  // With a fade of 0.2 and steps of 0.05 seconds the weight goes 0.25, 0.5, 0.75, 1. A fade of
  // zero shows in full at once, without dividing by it.
  m_Weight = expression.fade > 0 ? std::min(m_Weight + seconds / expression.fade, 1.0f) : 1;
  for (const PuppetExpressionList::Target& target : expression.targets) {
    const int index = puppet.ParameterIndex(target.parameter);
    // A parameter that the model lacks is skipped, and the other targets still apply.
    if (index < 0) continue;
    float& value = puppet.Working(index);
    switch (target.blend) {
      case PuppetExpressionList::Blend::Add:
        value += target.value * m_Weight;
        break;
      case PuppetExpressionList::Blend::Multiply:
        // The factor runs from 1 to the target: a target of 3 at weight 0.5 doubles the value.
        value *= 1 + (target.value - 1) * m_Weight;
        break;
      case PuppetExpressionList::Blend::Set:
        value += (target.value - value) * m_Weight;
        break;
    }
  }
}

REFLECT_ENUM(PuppetExpressionList::Blend, Add, Multiply, Set)

REFLECT(PuppetExpressionList, type) {
  type.Property("Count", [](const PuppetExpressionList& list) { return static_cast<int>(list.Expressions().size()); });
}

REFLECT(PuppetExpressions, type) {
  type.Saved("m_Expressions", &PuppetExpressions::m_Expressions);
  type.Property("Count", &PuppetExpressions::Count);
  type.Property("CurrentExpressionIndex", &PuppetExpressions::CurrentExpressionIndex,
                &PuppetExpressions::SetCurrentExpressionIndex);
}

}  // namespace Runtime
