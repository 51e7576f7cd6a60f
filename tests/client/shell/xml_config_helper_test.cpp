/*
 * Feeds small XML texts to a ConfigComponent through XmlConfigHelper and checks how many entries
 * land, what is logged and that values stay out of the log. The table rows share one component,
 * which is emptied before each row.
 */
#include "client/shell/xml_config_helper.h"

#include <gtest/gtest.h>

#include "framework/config/config_component.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

TEST(XmlConfigHelperTest, ReadsItemsUpToTheFirstFaultAndNeverQuotesTheText) {
  TestApp app;
  const auto config = app.Spawn(R"({"name": "Config", "components": [
    {"type": "ConfigComponent", "m_ConfigHelperTypeName": "XmlConfigHelper"}]})")
                          ->GetComponent<Framework::ConfigComponent>();
  const struct {
    const char* xml;
    int entries;
    // Null means the parse must succeed; otherwise it must fail and log this text.
    const char* warning;
  } cases[] = {
      {"<DefaultConfig><Item Key='a' Value='1'/><Old><Item Key='b'/></Old></DefaultConfig>", 1, nullptr},
      {"<Other><Item Key='a' Value='1'/><Old><Item Key='b'/></Old></Other>", 2, nullptr},
      {"<A><Item/><Item Key='a' Value='1'/></A>", 1, nullptr},
      {"<DefaultConfig/>", 0, "DefaultConfig XML has no Item nodes."},
      {"<A><Item Key='a' Value='1'/><Item Value='secret'/><Item Key='b'/></A>", 1, "is missing Key attribute."},
      {"<A><Item Key='a' Value='1'/><Item Key='a' Value='secret'/></A>", 1, "config name 'a' which may be invalid"},
      {"<A><Item Key='a' Value='secret'/>", 0, "Can not parse XML config '"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.xml);
    config->RemoveAllConfigs();
    EXPECT_EQ(config->ParseConfig(each.xml), !each.warning);
    EXPECT_EQ(config->Count(), each.entries);
    // The fallback is 1 too, so rows that store no 'a' pass here as well.
    EXPECT_EQ(config->GetInt("a", 1), 1);
    EXPECT_TRUE(!each.warning || app.Logged(each.warning));
  }

  // Called directly, the helper also accepts a lone Item as the root element.
  Engine::XmlConfigHelper provider;
  EXPECT_TRUE(provider.ParseData(*config, "<Item Key='c' Value='2.5'/>", {}));
  EXPECT_EQ(config->GetFloat("c"), 2.5f);
  EXPECT_FALSE(provider.ParseData(*config, "<Item Key='d' Value='secret'", {}));
  EXPECT_TRUE(app.Logged("Can not parse XML config string with exception '"));
  // Several of the texts above failed while holding this word, so a message that quoted its input
  // would show up here.
  EXPECT_FALSE(app.Logged("secret"));
}

}  // namespace
}  // namespace Testing
