/*
 * Loads the certificate chain and key into an OpenSSL server context that the object owns until
 * destruction. The constructor either leaves a usable pair or throws.
 */
#include "tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace {

// OpenSSL's reason for the last failure, and the error queue emptied.
std::string LastTlsError() {
  unsigned long code = ERR_get_error();
  char text[256] = "unknown error";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return text;
}

}  // namespace

TlsContext::TlsContext(const std::string& certificatePath, const std::string& keyPath) {
  context_ = SSL_CTX_new(TLS_server_method());
  if (context_ == nullptr) throw std::runtime_error("cannot set up TLS: " + LastTlsError());
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  // A write may finish with only part of the data sent, and a retry may pass the same bytes from a
  // different address.
  SSL_CTX_set_mode(context_, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
  std::string failure;
  if (SSL_CTX_use_certificate_chain_file(context_, certificatePath.c_str()) != 1)
    failure = "--tls-cert: cannot use \"" + certificatePath + "\": " + LastTlsError();
  else if (SSL_CTX_use_PrivateKey_file(context_, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
           SSL_CTX_check_private_key(context_) != 1)
    failure = ERR_GET_REASON(ERR_peek_last_error()) == X509_R_KEY_VALUES_MISMATCH
                  ? "--tls-key: \"" + keyPath + "\" is not the key of \"" + certificatePath + "\""
                  : "--tls-key: cannot use \"" + keyPath + "\": " + LastTlsError();
  if (!failure.empty()) {
    // The mismatch branch only peeks at the error, so the queue still needs emptying. The
    // destructor doesn't run when a constructor throws, hence the explicit free.
    ERR_clear_error();
    SSL_CTX_free(context_);
    throw std::runtime_error(failure);
  }
}

TlsContext::~TlsContext() { SSL_CTX_free(context_); }
