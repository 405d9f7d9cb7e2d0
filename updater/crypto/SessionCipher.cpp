/*
 * Implements the exchange's ciphers with Crypto++: a random ten-character session key, AES-256-CFB
 * over text keys padded to a fixed length, and RSA-OAEP wrapping of the session key under a
 * hex-encoded public key. encryptText and decryptText both go through runCfb with the same key and
 * IV padding, so a text decrypts only with the exact key text and IV text that encrypted it.
 * Ciphertext always leaves these functions as hex.
 */
#include "SessionCipher.h"

#include <crypto++/aes.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/modes.h>
#include <crypto++/oaep.h>
#include <crypto++/osrng.h>
#include <crypto++/rsa.h>
#include <crypto++/sha.h>

namespace updater {

namespace SessionCipher {

const char *const ivText = "294716385027413";

namespace {

std::string paddedTo(const std::string &text, size_t length)
{
    // Cuts to length and fills the rest with '0': "abc" padded to 5 gives "abc00".
    std::string result = text.substr(0, length);
    result.resize(length, '0');
    return result;
}

std::string toHex(const std::string &bytes)
{
    std::string hex;
    // The true argument makes HexEncoder write upper-case digits; the source owns and deletes the
    // chained filters, and it is fully pumped within this statement.
    CryptoPP::StringSource source(bytes, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
    return hex;
}

std::string fromHex(const std::string &hex)
{
    std::string bytes;
    CryptoPP::StringSource source(hex, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}

template <typename Cipher>
std::string runCfb(const std::string &keyText, const std::string &ivText, const std::string &input)
{
    // A 10-character session key becomes 32 bytes: its 10 characters followed by 22 '0' bytes.
    const std::string key = paddedTo(keyText, CryptoPP::AES::MAX_KEYLENGTH);
    const std::string iv = paddedTo(ivText, CryptoPP::AES::BLOCKSIZE);
    Cipher cipher(reinterpret_cast<const CryptoPP::byte *>(key.data()), key.size(),
                  reinterpret_cast<const CryptoPP::byte *>(iv.data()));
    // CFB needs no padding, so the output has exactly the input's length.
    std::string output(input.size(), '\0');
    cipher.ProcessData(reinterpret_cast<CryptoPP::byte *>(&output[0]),
                       reinterpret_cast<const CryptoPP::byte *>(input.data()), input.size());
    return output;
}

} // namespace

std::string makeSessionKey()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    CryptoPP::AutoSeededRandomPool pool;
    std::string key;
    for (int i = 0; i < 10; ++i)
        key += alphabet[pool.GenerateWord32(0, sizeof alphabet - 2)];
    return key;
}

std::string encryptText(const std::string &keyText, const std::string &ivText, const std::string &plain)
{
    const std::string upToZero(plain.c_str());
    return toHex(runCfb<CryptoPP::CFB_Mode<CryptoPP::AES>::Encryption>(keyText, ivText, upToZero));
}

std::string decryptText(const std::string &keyText, const std::string &ivText, const std::string &hex)
{
    return runCfb<CryptoPP::CFB_Mode<CryptoPP::AES>::Decryption>(keyText, ivText, fromHex(hex));
}

std::string encryptKey(const std::string &publicKeyHex, const std::string &plain)
{
    try {
        const std::string der = fromHex(publicKeyHex);
        // The hex is decoded to DER bytes, which Load reads as an X.509 public key; a malformed
        // key throws a CryptoPP::Exception that is caught below.
        CryptoPP::StringSource keySource(der, true);
        CryptoPP::RSA::PublicKey key;
        key.Load(keySource);
        CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA1>>::Encryptor encryptor(key);
        CryptoPP::AutoSeededRandomPool pool;
        std::string cipher;
        CryptoPP::StringSource source(plain, true,
                                      new CryptoPP::PK_EncryptorFilter(pool, encryptor, new CryptoPP::StringSink(cipher)));
        // OAEP draws random padding from the pool, so the same plain text encrypts differently on
        // each call.
        return toHex(cipher);
    } catch (const CryptoPP::Exception &) {
        // A damaged built-in key: the exchange then fails like an unreachable server.
        return std::string();
    }
}

} // namespace SessionCipher

} // namespace updater
