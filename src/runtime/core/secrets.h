#pragma once

#include <string>
#include <string_view>

// Texts that scripts must be given whole, and may then quote, but that no log may show. They are remembered for the
// life of the process. For any thread.
namespace Runtime::Secrets {

void Conceal(std::string secret, std::string mask);
// With each secret replaced by its mask. Whatever passes a text on to a log calls this first.
std::string Masked(std::string_view text);

}  // namespace Runtime::Secrets
