#pragma once

#include <string>

namespace updater {

// The cryptographic steps of the exchange with the upgrade server, shared by
// the updater and the reference server. All hex output is upper-case without
// separators.
namespace SessionCipher {

// The fixed initialisation-vector text both sides use.
extern const char *const ivText;

// 10 characters from A-Z, a-z and 0-9, drawn from a secure generator.
std::string makeSessionKey();

// AES-256 in CFB mode (128-bit feedback, no padding): the key text and the
// IV text are padded with '0' (or cut) to 32 and 16 bytes. The plain text is
// taken up to its first zero byte.
std::string encryptText(const std::string &keyText, const std::string &ivText, const std::string &plain);
// Non-hex characters of the input are skipped.
std::string decryptText(const std::string &keyText, const std::string &ivText, const std::string &hex);

// RSAES-OAEP with SHA-1 under the DER X.509 public key given as hex. Empty
// when the key cannot be loaded.
std::string encryptKey(const std::string &publicKeyHex, const std::string &plain);

} // namespace SessionCipher

} // namespace updater
