#pragma once

#include <QIODevice>

#include <string>
#include <vector>

// A pull reader of JSON that reads its device in blocks, so a file of any
// size costs one block of memory. It takes a strict, common subset: ASCII
// strings without escapes (values copied by skipValue may hold any text;
// whoever reads the copy checks it), numbers as JSON writes them (finite),
// nesting up to kMaxDepth. Anything else, malformed or merely outside that
// subset, makes the call answer false and failed() true; the reading is
// then over.
class JsonStream {
public:
    enum Kind { Object, Array, String, Number, Boolean, Null, Bad };

    explicit JsonStream(QIODevice &device);

    bool failed() const { return m_failed; }
    // The kind of the next value, without reading it.
    Kind peek()
    {
        skipSpace();
        if (m_failed)
            return Bad;
        switch (peekByte()) {
        case '{':
            return Object;
        case '[':
            return Array;
        case '"':
            return String;
        case 't':
        case 'f':
            return Boolean;
        case 'n':
            return Null;
        case '-':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
            return Number;
        default:
            return Bad;
        }
    }

    bool beginObject();
    // The next member's key, read up to its ':'; false at the object's end.
    bool nextKey(std::string &key);
    bool beginArray();
    // True when another item follows; false at the array's end.
    bool nextItem();
    bool readNumber(double &value);
    bool readBoolean(bool &value);
    bool readString(std::string &text);
    // Reads a value of any kind; its text is appended to `copy` when given.
    bool skipValue(std::string *copy = nullptr);
    // True when nothing but white space is left.
    bool atEnd();

private:
    static constexpr int kMaxDepth = 64;

    // The next byte, or -1 at the end; the fast paths stay in the header.
    int peekByte()
    {
        if (m_pos == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }
    int get()
    {
        const int c = peekByte();
        if (c >= 0) {
            ++m_pos;
            if (m_copy)
                m_copy->push_back(char(c));
        }
        return c;
    }
    void skipSpace()
    {
        for (int c = peekByte(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peekByte())
            get();
    }
    bool expect(char c)
    {
        skipSpace();
        if (m_failed || peekByte() != static_cast<unsigned char>(c))
            return fail();
        get();
        return true;
    }
    // Past the ',' before the next member or item; false, past `close`, at
    // the container's end.
    bool nextMember(char close);
    bool fail();
    bool refill();
    bool readLiteral(const char *word);
    static bool parseNumber(const char *text, const char *end, double &value);
    bool skipNested(int depth);

    QIODevice &m_device;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_first = false;   // no member or item yet in the open container
    bool m_failed = false;
    std::string *m_copy = nullptr;
};
