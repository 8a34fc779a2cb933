#pragma once

#include <string>

namespace quarn::testing_net {

// A self-signed certificate for 127.0.0.1 and localhost, made at test time (no key is ever committed).
struct TestCertificate {
  std::string certificate_pem;
  std::string key_pem;
};

TestCertificate make_test_certificate(const std::string& common_name);

}  // namespace quarn::testing_net
