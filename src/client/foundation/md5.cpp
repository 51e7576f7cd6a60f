/*
 * Computes MD5 through one OpenSSL context, either in a single call or block by block. ComputeHash
 * restarts the context, absorbs and finishes; TransformBlock starts a message on its first call
 * and TransformFinalBlock ends it. Both ways share the context, so do not mix them during one
 * message.
 */
#include "client/foundation/md5.h"

#include <openssl/evp.h>

#include <istream>

#include "runtime/core/error.h"

namespace Engine {

using namespace Runtime;

namespace {

std::string_view Slice(std::string_view buffer, int offset, int count) {
  if (offset < 0 || offset > std::ssize(buffer)) throw Error("inputOffset");
  // Subtracting avoids overflow in offset + count. With 10 bytes and offset 4, count may be at
  // most 6.
  if (count < 0 || count > std::ssize(buffer) - offset) throw Error("inputCount");
  return buffer.substr(offset, count);
}

}  // namespace

MD5::MD5() : m_Context(EVP_MD_CTX_new(), EVP_MD_CTX_free) { Initialize(); }

void MD5::Initialize() {
  if (!m_Context || !EVP_DigestInit_ex(m_Context.get(), EVP_md5(), nullptr)) throw Error("MD5 is not available.");
}

Bytes MD5::ComputeHash(std::string_view buffer) {
  Initialize();
  Absorb(buffer);
  return Finish();
}

Bytes MD5::ComputeHash(std::string_view buffer, int offset, int count) {
  return ComputeHash(Slice(buffer, offset, count));
}

Bytes MD5::ComputeHash(std::istream& stream) {
  Initialize();
  // The last read is usually short and sets the fail state, so the loop tests the byte count:
  // 10000 bytes arrive as 4096, 4096 and 1808.
  char chunk[4096];
  while (stream.read(chunk, sizeof chunk).gcount() > 0) Absorb({chunk, static_cast<size_t>(stream.gcount())});
  if (stream.bad()) throw Error("The stream could not be read to its end.");
  return Finish();
}

int MD5::TransformBlock(std::string_view inputBuffer, int inputOffset, int inputCount, Bytes* outputBuffer,
                        int outputOffset) {
  // Copied first, so input and output may overlap.
  const Bytes block(Slice(inputBuffer, inputOffset, inputCount));
  if (outputBuffer && (outputOffset < 0 || outputOffset > std::ssize(*outputBuffer) - inputCount))
    throw Error("outputOffset");
  // Comes after the argument checks, so a rejected first block starts no message.
  if (!std::exchange(m_Streaming, true)) Initialize();
  Absorb(block);
  if (outputBuffer) block.copy(outputBuffer->data() + outputOffset, block.size());
  return inputCount;
}

// Answers the input slice; the digest is then available from Hash.
Bytes MD5::TransformFinalBlock(std::string_view inputBuffer, int inputOffset, int inputCount) {
  TransformBlock(inputBuffer, inputOffset, inputCount, nullptr, 0);
  Finish();
  m_Streaming = false;
  return Bytes(inputBuffer.substr(inputOffset, inputCount));
}

Bytes MD5::Hash() const {
  if (m_Streaming) throw Error("The digest is not finished yet.");
  return m_HashValue;
}

void MD5::Absorb(std::string_view bytes) { EVP_DigestUpdate(m_Context.get(), bytes.data(), bytes.size()); }

const Bytes& MD5::Finish() {
  m_HashValue.resize(HashSize / 8);
  EVP_DigestFinal_ex(m_Context.get(), reinterpret_cast<unsigned char*>(m_HashValue.data()), nullptr);
  // A finalized context must be initialized again before it can absorb more.
  Initialize();
  return m_HashValue;
}

}  // namespace Engine
