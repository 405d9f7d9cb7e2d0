/*
 * Implements the block-buffered pull reader. refill replaces the one buffer's contents with the
 * next device read, and peekByte and get advance m_pos toward m_end. While skipValue has set
 * m_copy, they also copy each byte they consume into it. A container is walked by a begin call,
 * then nextKey or nextItem until false, with m_first telling nextMember whether a comma is owed.
 * Every refusal goes through fail, which sets m_failed so later calls return false early.
 */
#include "JsonStream.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// This is the size of the single buffer and the most that one refill asks the device for: 65536
// bytes.
constexpr size_t kBlock = 1 << 16;
// Number text longer than this fails rather than being cut short.
constexpr int kMaxNumberText = 64;

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

JsonStream::JsonStream(QIODevice &device) : m_device(device), m_buffer(kBlock) {}

bool JsonStream::refill()
{
    const qint64 got = m_device.read(m_buffer.data(), qint64(m_buffer.size()));
    m_pos = 0;
    // A read error (-1) and end of data (0) both leave the buffer empty, so peekByte reports -1
    // for either.
    m_end = got > 0 ? size_t(got) : 0;
    return m_end > 0;
}

bool JsonStream::fail()
{
    m_failed = true;
    return false;
}

bool JsonStream::beginObject()
{
    // Set so that the first nextMember owes no comma.
    m_first = true;
    return expect('{');
}

bool JsonStream::beginArray()
{
    m_first = true;
    return expect('[');
}

bool JsonStream::nextMember(char close)
{
    skipSpace();
    if (m_failed)
        return false;
    if (peekByte() == close) {
        get();
        // The closed container was itself a value of its parent, so the parent's next member owes
        // a comma. One flag serves every depth because each begin call resets it.
        m_first = false;
        return false;
    }
    if (!m_first && !expect(','))
        return false;
    m_first = false;
    return true;
}

bool JsonStream::nextKey(std::string &key)
{
    // At '}' nextMember returns false without failing, so the short circuit stops before a key is
    // read. Callers tell the end from an error by failed().
    return nextMember('}') && readString(key) && expect(':');
}

bool JsonStream::nextItem()
{
    return nextMember(']');
}

bool JsonStream::readString(std::string &text)
{
    text.clear();
    if (!expect('"'))
        return false;
    for (;;) {
        // Plain characters straight from the block.
        size_t plain = m_pos;
        // The scan also stops at the block's end. get then refills, and a plain byte it returns
        // there is pushed on its own below.
        while (plain < m_end) {
            const unsigned char b = static_cast<unsigned char>(m_buffer[plain]);
            if (b == '"' || b == '\\' || b < 0x20 || b > 0x7e)
                break;
            ++plain;
        }
        text.append(m_buffer.data() + m_pos, plain - m_pos);
        // get already copies the bytes it consumes, so only this bulk run needs appending here.
        if (m_copy)
            m_copy->append(m_buffer.data() + m_pos, plain - m_pos);
        m_pos = plain;
        int c = get();
        if (c == '"')
            return true;
        // Escapes and text outside ASCII are left to a full reader, unless
        // the value is copied for one.
        if (c < 0x20 || ((c > 0x7e || c == '\\') && !m_copy))
            return fail();
        // Consumes the escaped byte so that an escaped quote does not end the string. End of input
        // right after the backslash fails.
        if (c == '\\' && get() < 0)
            return fail();
        text.push_back(char(c));
    }
}

bool JsonStream::readLiteral(const char *word)
{
    for (const char *p = word; *p; ++p) {
        // Comparing with the unsigned byte makes -1 at the end a mismatch.
        if (get() != static_cast<unsigned char>(*p))
            return fail();
    }
    return true;
}

bool JsonStream::readBoolean(bool &value)
{
    skipSpace();
    if (m_failed)
        return false;
    // Any byte other than 't' is taken as the start of false, so a wrong byte fails inside
    // readLiteral.
    value = peekByte() == 't';
    return readLiteral(value ? "true" : "false");
}

bool JsonStream::readNumber(double &value)
{
    skipSpace();
    char text[kMaxNumberText];
    int length = 0;
    // Takes a loose run of number characters. parseNumber checks their order, and an empty run
    // fails there.
    for (int c = peekByte(); isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; c = peekByte()) {
        if (length == kMaxNumberText)
            return fail();
        text[length++] = char(get());
    }
    // parseNumber is static and cannot set m_failed, hence the fail here.
    return parseNumber(text, text + length, value) || fail();
}

// A number as JSON writes it. A plain decimal of at most 18 digits whose
// power of ten a double holds exactly is one correctly rounded division or
// product; anything else goes to from_chars. Both give the double nearest
// to the text, whatever the locale.
bool JsonStream::parseNumber(const char *text, const char *end, double &value)
{
    const char *p = text;
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    auto digitRun = [&](bool fraction) {
        const char *first = p;
        for (; p < end && isDigit(*p); ++p) {
            // Leading zeros of a fraction add to scale but not to digits, so "0.001" gives
            // mantissa 1 and scale -3. "12.50" gives mantissa 1250, scale -2, power -2, so the
            // value is 1250 / 100 = 12.5.
            if (digits < 18 && (mantissa != 0 || *p != '0' || fraction)) {
                mantissa = mantissa * 10 + std::uint64_t(*p - '0');
                digits += mantissa != 0 ? 1 : 0;
                scale -= fraction ? 1 : 0;
            } else if (mantissa != 0 || *p != '0') {
                digits = 19; // more than the fast path takes
            }
        }
        return p > first;
    };
    // A leading 0 stands alone, so "01" leaves p at '1' and is rejected by the end check.
    if (p < end && *p == '0')
        ++p;
    else if (!digitRun(false))
        return false;
    if (p < end && *p == '.') {
        ++p;
        if (!digitRun(true))
            return false;
    }
    int exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        p += p < end && (*p == '-' || *p == '+') ? 1 : 0;
        const char *first = p;
        for (; p < end && isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000);
        if (p == first)
            return false;
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (p != end)
        return false;

    const int power = exponent + scale;
    // Up to 2^53 the mantissa converts exactly, and powers up to 1e22 are exact, so the one
    // division or product is the only rounding.
    if (digits <= 18 && mantissa <= (1ULL << 53) && power >= -22 && power <= 22) {
        const double m = double(mantissa);
        value = power < 0 ? m / kPowersOfTen[-power] : m * kPowersOfTen[power];
        value = negative ? -value : value;
    } else {
        // from_chars is given the whole text, sign included.
        const std::from_chars_result r = std::from_chars(text, end, value);
        if (r.ec != std::errc() || r.ptr != end)
            return false;
    }
    // Qt's JSON keeps every whole number as an integer, and an integer has
    // no negative zero: "-0.0" reads as 0 there too.
    if (value == 0.0)
        value = 0.0;
    return true;
}

bool JsonStream::skipValue(std::string *copy)
{
    skipSpace();
    // Space is skipped before m_copy is set, so the copy starts at the value's first byte. The
    // previous m_copy is restored after success and failure alike.
    std::string *outer = m_copy;
    m_copy = copy;
    const bool ok = skipNested(0);
    m_copy = outer;
    return ok;
}

// Every byte read goes to m_copy, when set.
bool JsonStream::skipNested(int depth)
{
    // Depth 0 is the value skipValue started on, so containers down to depth 64 are read and one
    // level more fails.
    if (depth > kMaxDepth)
        return fail();
    std::string text;
    double number = 0.0;
    bool boolean = false;
    switch (peek()) {
    case Object:
        if (!beginObject())
            return false;
        while (nextKey(text)) {
            if (!skipNested(depth + 1))
                return false;
        }
        // nextKey and nextItem also return false on failure; m_failed tells that apart from a
        // closed container.
        return !m_failed;
    case Array:
        if (!beginArray())
            return false;
        while (nextItem()) {
            if (!skipNested(depth + 1))
                return false;
        }
        return !m_failed;
    case String:
        return readString(text);
    case Number:
        return readNumber(number);
    case Boolean:
        return readBoolean(boolean);
    case Null:
        return readLiteral("null");
    case Bad:
        break;
    }
    return fail();
}

bool JsonStream::atEnd()
{
    skipSpace();
    // peekByte is negative only once the device yields no more bytes.
    return !m_failed && peekByte() < 0;
}
