#include "client/platform/platform_records.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(PlatformUserInfo, type) {
  type.Constructor<>();
  type.SavedAndField("token", &PlatformUserInfo::token);
  type.SavedAndField("platform", &PlatformUserInfo::platform);
  type.SavedAndField("uid", &PlatformUserInfo::uid);
  type.SavedAndField("type", &PlatformUserInfo::type);
  type.SavedAndField("operation", &PlatformUserInfo::operation);
}

REFLECT(ChannelInfo, type) {
  type.Constructor<>();
  type.SavedAndField("device_id", &ChannelInfo::device_id);
  type.SavedAndField("adjust_network", &ChannelInfo::adjust_network);
  type.SavedAndField("adjust_campaign", &ChannelInfo::adjust_campaign);
  type.SavedAndField("adjust_adgroup", &ChannelInfo::adjust_adgroup);
  type.SavedAndField("adjust_creative", &ChannelInfo::adjust_creative);
}

REFLECT(DeepLinkInfo, type) {
  type.Constructor<>();
  type.SavedAndField("deep_link_value", &DeepLinkInfo::deep_link_value);
  type.SavedAndField("campaign", &DeepLinkInfo::campaign);
  type.SavedAndField("campaign_id", &DeepLinkInfo::campaign_id);
  type.SavedAndField("media_source", &DeepLinkInfo::media_source);
  type.SavedAndField("match_type", &DeepLinkInfo::match_type);
  type.SavedAndField("af_sub1", &DeepLinkInfo::af_sub1);
  type.SavedAndField("af_sub2", &DeepLinkInfo::af_sub2);
  type.SavedAndField("af_sub3", &DeepLinkInfo::af_sub3);
  type.SavedAndField("af_sub4", &DeepLinkInfo::af_sub4);
  type.SavedAndField("af_sub5", &DeepLinkInfo::af_sub5);
  type.SavedAndField("click_http_referrer", &DeepLinkInfo::click_http_referrer);
}

}  // namespace Engine
