#pragma once

#include "common/PBRequest.pb.h"
#include "common/PBResponse.pb.h"

// The two messages in which everything travels to and from the gateway, compiled from net/proto.
namespace Com::Pb::Gen::Common {

using com::pb::gen::common::PBRequest;
using com::pb::gen::common::PBResponse;

}  // namespace Com::Pb::Gen::Common
