/*
 * Makes a P-256 key and an X.509 certificate signed with it, and returns both as PEM text. Each
 * OpenSSL object goes through Owned, which throws on null and otherwise frees it at the end of its
 * scope.
 */
#include "tools/backend/certificate.h"

#include <openssl/ec.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

#include "runtime/core/error.h"

namespace Backend {
namespace {

constexpr long kDay = 24L * 60 * 60;

template <class T, class Free>
auto Owned(T* object, Free free) {
  if (!object) throw Runtime::Error("Cannot make the certificate.");
  return std::unique_ptr<T, Free>(object, free);
}

template <class Write>
std::string ToPem(Write write) {
  const auto memory = Owned(BIO_new(BIO_s_mem()), BIO_free);
  write(memory.get());
  char* text = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &text);
  // The text lies in the BIO's own buffer, so it is copied out before the BIO is freed.
  return {text, static_cast<size_t>(size)};
}

}  // namespace

Certificate Certificate::Make(const std::string& names) {
  const auto key = Owned(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const auto certificate = Owned(X509_new(), X509_free);
  X509* const made = certificate.get();

  X509_set_version(made, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
  // Valid from a day ago, so that a client whose clock is a little behind accepts it too.
  X509_gmtime_adj(X509_getm_notBefore(made), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(made), 30 * kDay);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Zuvi local back-end"), -1, -1, 0);
  X509_set_issuer_name(made, X509_get_subject_name(made));
  X509_set_pubkey(made, key.get());
  // X509_add_ext stores a copy, so the temporary may free its extension. Names that OpenSSL cannot
  // parse give null, and Owned throws.
  X509_add_ext(
      made,
      Owned(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, names.c_str()), X509_EXTENSION_free).get(), -1);
  // Signed last, because the signature covers all the fields set above.
  X509_sign(made, key.get(), EVP_sha256());

  return {ToPem([&](BIO* out) { PEM_write_bio_X509(out, made); }),
          ToPem([&](BIO* out) { PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); })};
}

}  // namespace Backend
