#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/text.h"

struct evp_md_ctx_st;

namespace Engine {

// The digest of RFC 1321, at once or block by block. It checks files for damage, and is no defence against forgery.
class MD5 {
 public:
  static constexpr int HashSize = 128;
  static constexpr int InputBlockSize = 1;
  static constexpr int OutputBlockSize = 1;
  static constexpr bool CanReuseTransform = true;
  static constexpr bool CanTransformMultipleBlocks = true;

  // 32 lower-case digits.
  static std::string GetMd5String(std::string_view bytes) { return Runtime::ToHex(MD5().ComputeHash(bytes)); }
  static std::string GetMd5String(std::istream& stream) { return Runtime::ToHex(MD5().ComputeHash(stream)); }

  MD5();
  void Initialize();

  Runtime::Bytes ComputeHash(std::string_view buffer);
  Runtime::Bytes ComputeHash(std::string_view buffer, int offset, int count);
  Runtime::Bytes ComputeHash(std::istream& stream);

  // A slice outside its buffer is an Error that names the argument. `outputBuffer` may be null.
  int TransformBlock(std::string_view inputBuffer, int inputOffset, int inputCount, Runtime::Bytes* outputBuffer,
                     int outputOffset);
  Runtime::Bytes TransformFinalBlock(std::string_view inputBuffer, int inputOffset, int inputCount);
  // The last finished digest. An Error between the first block and the final one.
  Runtime::Bytes Hash() const;

 private:
  void Absorb(std::string_view bytes);
  const Runtime::Bytes& Finish();

  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_Context;
  Runtime::Bytes m_HashValue;
  bool m_Streaming = false;
};

}  // namespace Engine
