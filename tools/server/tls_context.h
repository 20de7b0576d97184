#pragma once
// TlsContext: the server's certificate and private key, for https.

#include <string>

struct ssl_ctx_st;

class TlsContext {
 public:
  /// Reads the PEM certificate chain and its private key. Throws
  /// std::runtime_error naming the file that cannot be used, or saying that
  /// the key does not belong to the certificate.
  TlsContext(const std::string& certificatePath, const std::string& keyPath);
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  ssl_ctx_st* get() const { return context_; }

 private:
  ssl_ctx_st* context_ = nullptr;
};
