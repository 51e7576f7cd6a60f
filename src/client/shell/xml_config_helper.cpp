/*
 * Parses XML text and passes the Key and Value of its Item elements to the configuration
 * component. Both entry points load the text into a document of their own and share AddItems. A
 * failure is logged as a warning and answered with false.
 */
#include "client/shell/xml_config_helper.h"

#include <pugixml.hpp>

#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/config/config_component.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Framework;

namespace {

bool Refuse(std::string_view reason) {
  Log::Warning(reason);
  return false;
}

bool AddItems(ConfigComponent& config, const pugi::xml_document& document) {
  auto items = document.select_nodes("/DefaultConfig/Item");
  // Items elsewhere in the document count only when none sits directly under a DefaultConfig root.
  if (items.empty()) items = document.select_nodes("//Item");
  if (items.empty()) return Refuse("DefaultConfig XML has no Item nodes.");
  // An XPath result need not be in document order; sorting makes the entries arrive as written.
  items.sort();
  for (const pugi::xpath_node& item : items) {
    // An Item without attributes is passed over, but one that has some and lacks Key ends the
    // reading. Items before it stay added.
    if (!item.node().first_attribute()) continue;
    // pugixml gives an empty string for an absent attribute, so a missing Key and an empty one are
    // refused alike.
    const std::string key = item.node().attribute("Key").value();
    if (key.empty()) return Refuse("DefaultConfig XML Item is missing Key attribute.");
    if (!config.AddConfig(key, item.node().attribute("Value").value())) {
      return Refuse(fmt::format("Can not add config with config name '{}' which may be invalid or duplicate.", key));
    }
  }
  return true;
}

}  // namespace

bool XmlConfigHelper::ParseConfig(ConfigComponent& config, std::string_view text, const Runtime::Value&) {
  pugi::xml_document document;
  const auto parsed = document.load_buffer(text.data(), text.size());
  if (parsed) return AddItems(config, document);
  return Refuse(fmt::format("Can not parse XML config '{}' with exception '{}'.", parsed.offset, parsed.description()));
}

bool XmlConfigHelper::ParseData(ConfigComponent& config, std::string_view text, const Runtime::Value&) {
  pugi::xml_document document;
  const auto parsed = document.load_buffer(text.data(), text.size());
  if (parsed) return AddItems(config, document);
  return Refuse(
      fmt::format("Can not parse XML config string with exception '{} at {}'.", parsed.description(), parsed.offset));
}

REFLECT(XmlConfigHelper, type) { OfferAsHelper(type); }

}  // namespace Engine
