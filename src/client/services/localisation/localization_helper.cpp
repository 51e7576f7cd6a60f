/*
 * Turns a dictionary into rows of the framework's string table. ReadAsset unwraps the text asset,
 * ReadBytes strips the byte order mark, and ParseData chooses XML or JSON by how the text begins.
 * Each hands its result back, and false means that the dictionary was not read in full.
 */
#include "client/services/localisation/localization_helper.h"

#include <pugixml.hpp>

#include "client/services/localisation/loc.h"
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
using Framework::LocalizationComponent;
namespace Log = Framework::Log;

namespace {

// Adds rows as it meets them: an entry that the table refuses ends the read with false, and the
// rows before it stay. A document without a dictionary for the player's language succeeds and adds
// nothing.
bool ParseXml(LocalizationComponent& table, std::string_view text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  const pugi::xml_node root = document.child("Dictionaries");
  // The root is also empty when parsing failed, so the message below asks `parsed` which of the
  // two cases it is.
  if (!parsed || !root) {
    Log::Warning("Can not parse dictionary data with exception '{}'.",
                 parsed ? "There is no Dictionaries element" : parsed.description());
    return false;
  }
  for (const pugi::xml_node dictionary : root.children("Dictionary")) {
    if (dictionary.attribute("Language").value() != EnumName(Loc::GetPlayerLang())) continue;
    for (const pugi::xml_node entry : dictionary.children("String")) {
      // pugixml gives an empty string, not null, for a missing attribute, so an entry without a
      // Key reaches AddRawString with an empty key.
      const char* key = entry.attribute("Key").value();
      if (table.AddRawString(key, entry.attribute("Value").value())) continue;
      Log::Warning("Can not add raw string with key '{}' which may be invalid or duplicate.", key);
      return false;
    }
  }
  return true;
}

}  // namespace

Framework::Language LocalizationHelper::SystemLanguage() const { return Loc::GetSystemLang(); }

bool LocalizationHelper::ReadAsset(LocalizationComponent& table, const std::string& assetName, const Value& asset) {
  const auto file = asset.AsObject<TextAsset>();
  if (!file) Log::Warning("Dictionary asset '{}' is invalid.", assetName);
  return file && ReadBytes(table, assetName, file->GetBytes());
}

bool LocalizationHelper::ReadBytes(LocalizationComponent& table, const std::string& assetName, const Bytes& bytes) {
  if (assetName.ends_with(BytesAssetExtension)) throw Error("Binary dictionaries are not implemented.");
  // The mark has to go first: with it in front, the test for "<?xml" in ParseData would miss and
  // XML would be parsed as JSON.
  return ParseData(table, WithoutByteOrderMark(bytes));
}

bool LocalizationHelper::ParseData(LocalizationComponent& table, std::string_view text) {
  if (text.empty()) return false;
  // XML is recognised by its declaration alone, which must be the very first characters; a blank
  // line before it sends the text to the JSON parser.
  if (text.starts_with("<?xml")) return ParseXml(table, text);
  // JSON is one flat object of strings, such as {"ok": "OK"}. It has no language section, so all
  // of its entries are added.
  const JsonNode document = JsonNode::Parse(text, "dictionary");
  if (document.IsNull()) return false;
  // Read whole first, so that a dictionary that fails adds nothing.
  for (const auto& [key, entry] : FromJson<std::map<std::string, std::string>>(document))
    table.AddRawString(key, entry);
  return true;
}

REFLECT(LocalizationHelper, type) { Framework::OfferAsHelper(type); }

}  // namespace Engine
