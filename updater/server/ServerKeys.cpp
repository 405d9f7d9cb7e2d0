/*
 * Implements the server's RSA operations with Crypto++, keeping every key as the hex of its DER
 * encoding. generateKeyPair makes a new pair. publicKeyOf derives the public half, which also
 * checks that a stored private key can be read. decryptKey undoes the OAEP encryption the client
 * puts on its session key. The helpers in the unnamed namespace share the loading and hex work,
 * and Crypto++ exceptions become false or an empty string instead of escaping.
 */
#include "ServerKeys.h"

#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/oaep.h>
#include <crypto++/osrng.h>
#include <crypto++/rsa.h>
#include <crypto++/sha.h>

namespace upgrade_server {

namespace ServerKeys {

namespace {

std::string toHex(const std::string &bytes)
{
    std::string hex;
    // The true flag makes the encoder write upper-case hex, and pumping all input at construction
    // fills hex before the return.
    CryptoPP::StringSource source(bytes, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
    return hex;
}

bool loadPrivateKey(const std::string &privateKeyHex, CryptoPP::RSA::PrivateKey &key)
{
    try {
        // Load reads the decoded bytes through the source's attached decoder, and malformed hex or
        // a malformed key throws, which is caught below.
        CryptoPP::StringSource source(privateKeyHex, true, new CryptoPP::HexDecoder);
        key.Load(source);
        return true;
    } catch (const CryptoPP::Exception &) {
        return false;
    }
}

std::string publicHex(const CryptoPP::RSA::PublicKey &key)
{
    std::string der;
    CryptoPP::StringSink sink(der);
    key.DEREncode(sink);
    return toHex(der);
}

} // namespace

void generateKeyPair(std::string &privateKeyHex, std::string &publicKeyHex)
{
    CryptoPP::AutoSeededRandomPool pool;
    CryptoPP::RSA::PrivateKey key;
    key.Initialize(pool, 1024, 17);
    std::string der;
    CryptoPP::StringSink sink(der);
    key.DEREncode(sink);
    privateKeyHex = toHex(der);
    publicKeyHex = publicHex(CryptoPP::RSA::PublicKey(key));
}

std::string publicKeyOf(const std::string &privateKeyHex)
{
    CryptoPP::RSA::PrivateKey key;
    if (!loadPrivateKey(privateKeyHex, key))
        return std::string();
    return publicHex(CryptoPP::RSA::PublicKey(key));
}

bool decryptKey(const std::string &privateKeyHex, const std::string &cipherHex, std::string &plain)
{
    CryptoPP::RSA::PrivateKey key;
    if (!loadPrivateKey(privateKeyHex, key))
        return false;
    try {
        CryptoPP::AutoSeededRandomPool pool;
        CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA1>>::Decryptor decryptor(key);
        plain.clear();
        CryptoPP::StringSource source(
            cipherHex, true,
            new CryptoPP::HexDecoder(new CryptoPP::PK_DecryptorFilter(pool, decryptor, new CryptoPP::StringSink(plain))));
        // A cipher text that fails OAEP decoding throws inside the source, so plain may hold
        // nothing useful when false is returned.
        return true;
    } catch (const CryptoPP::Exception &) {
        return false;
    }
}

} // namespace ServerKeys

} // namespace upgrade_server
