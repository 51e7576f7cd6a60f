#pragma once

#include <optional>
#include <string>

// What the platform layer tells of the account and of where the installation came from.
namespace Engine {

struct PlatformUserInfo {
  std::optional<std::string> token;
  std::optional<std::string> platform;
  std::optional<std::string> uid;
  int type = 0;
  int operation = 0;
};

struct ChannelInfo {
  std::string device_id;
  std::string adjust_network;
  std::string adjust_campaign;
  std::string adjust_adgroup;
  std::string adjust_creative;
};

struct DeepLinkInfo {
  std::string deep_link_value;
  std::string campaign;
  std::string campaign_id;
  std::string media_source;
  std::string match_type;
  std::string af_sub1;
  std::string af_sub2;
  std::string af_sub3;
  std::string af_sub4;
  std::string af_sub5;
  std::string click_http_referrer;
};

}  // namespace Engine
