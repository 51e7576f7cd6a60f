#pragma once

#include "client/net/gateway/packets.h"

// Where request packets come from: the builders of the scripts' `GameRequest` table, or a ready payload.
namespace GamePlay::GameRequest {

// Throws when there is no such builder, or when it answers no packet.
std::shared_ptr<CSPacket> GeneratePacket(const std::string& luaFunc, const Runtime::Values& userParams = {});
std::shared_ptr<CSPacket> CreateHeartBeat();

std::shared_ptr<CSPacket> GeneratePacket(std::string routerId, std::string_view actionId,
                                         std::optional<Runtime::Bytes> bytes);
std::shared_ptr<CSPacket> GeneratePacket(std::string routerId, std::string_view actionId,
                                         const google::protobuf::Message& message);

}  // namespace GamePlay::GameRequest
