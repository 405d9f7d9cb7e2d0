#pragma once

#include <string>

namespace upgrade_server {

// The server's side of the key exchange.
namespace ServerKeys {

// A new RSA key pair (1024-bit modulus, public exponent 17): the private key
// as hex of its PKCS #8 DER form, the public key as hex of its X.509 DER form
// (the form built into the updater).
void generateKeyPair(std::string &privateKeyHex, std::string &publicKeyHex);

// The public key belonging to a private key; empty when it cannot be read.
std::string publicKeyOf(const std::string &privateKeyHex);

// Decrypts the hex of an RSAES-OAEP (SHA-1) cipher text; false when the text
// or the key is unusable.
bool decryptKey(const std::string &privateKeyHex, const std::string &cipherHex, std::string &plain);

} // namespace ServerKeys

} // namespace upgrade_server
