/*
 * Recovers rows from the raw bytes of an SQLite file without following its tree structure. The
 * header check comes first, because it sets the page size, usable size and page count that the
 * scan relies on. The scan then visits the pages in file order, keeps those whose type byte marks
 * an index page, and takes each cell through two steps: gathering its payload, then decoding that
 * as a three-column record. A cell that fails either step is skipped and the scan goes on with the
 * next.
 */
#include "engine/io/StorePageReader.h"

#include <cstdint>

namespace engine {
namespace {

// The file format's fixed points (sqlite.org/fileformat2.html).
constexpr std::string_view kMagic("SQLite format 3\0", 16);
// Page 1 starts with this file header, so its own page header comes 100 bytes later than on other
// pages.
constexpr size_t kFileHeader = 100;
constexpr uint8_t kInteriorIndexPage = 2;
constexpr uint8_t kLeafIndexPage = 10;
// Our entries are small; anything claiming more is damage.
constexpr uint64_t kLargestPayload = 16u << 20;

// Does no bounds check: callers make sure that `at + count` lies inside `bytes`. A count above 8
// would shift the leading bytes out. Bytes 10 00 (hex) give 4096.
uint64_t bigEndian(std::string_view bytes, size_t at, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// A variable-length integer starting at `at`, which moves past it; false when it runs past `end`.
bool varint(std::string_view bytes, size_t& at, size_t end, uint64_t& out) {
    // Each byte carries seven bits, and a set high bit means another byte follows: 81 00 (hex)
    // gives 1 * 128 + 0 = 128.
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const auto byte = static_cast<uint8_t>(bytes[at++]);
        // The ninth byte has no continuation flag and gives all eight bits, which fills 8 * 7 + 8
        // = 64.
        if (i == 8) {
            out = (out << 8) | byte;
            return true;
        }
        out = (out << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

class File {
public:
    explicit File(std::string_view bytes) : bytes_(bytes) {}

    bool readHeader() {
        if (bytes_.size() < kFileHeader || bytes_.substr(0, kMagic.size()) != kMagic) return false;
        pageSize_ = bigEndian(bytes_, 16, 2);
        // 65536 does not fit the two-byte field, so the format stores it as 1.
        if (pageSize_ == 1) pageSize_ = 65536;
        if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0) return false;
        const uint64_t reserved = static_cast<uint8_t>(bytes_[20]);
        // Byte 20 counts the bytes left unused at the end of every page. With at least 480 usable,
        // the subtractions in readPayload cannot wrap below zero.
        if (pageSize_ - reserved < 480) return false;
        usable_ = pageSize_ - reserved;
        // The division drops a cut-off last page, so every page number up to pageCount_ has all
        // its bytes in the file.
        pageCount_ = bytes_.size() / pageSize_;
        return true;
    }

    // Interior index pages hold entries of their own besides child links, so both page types are
    // read. Nothing is deduplicated: a key found in two cells is appended twice.
    void readRows(std::vector<StorePageReader::Row>& out) const {
        for (uint64_t page = 1; page <= pageCount_; ++page) {
            const size_t start = static_cast<size_t>((page - 1) * pageSize_);
            const size_t header = start + (page == 1 ? kFileHeader : 0);
            const size_t end = start + static_cast<size_t>(usable_);
            const auto type = static_cast<uint8_t>(bytes_[header]);
            if (type != kInteriorIndexPage && type != kLeafIndexPage) continue;
            const bool interior = type == kInteriorIndexPage;
            // An interior page header is four bytes longer because it ends with the right-most
            // child's page number.
            const size_t pointers = header + (interior ? 12 : 8);
            const size_t cells = static_cast<size_t>(bigEndian(bytes_, header + 3, 2));
            if (pointers + 2 * cells > end) continue;
            for (size_t cell = 0; cell < cells; ++cell) {
                // Cell offsets count from the start of the page, on page 1 too, and not from the
                // page header.
                const size_t at = start + static_cast<size_t>(bigEndian(bytes_, pointers + 2 * cell, 2));
                std::string payload;
                StorePageReader::Row row;
                // An offset into the header or the pointer array cannot be a cell. Interior cells
                // start with a four-byte child page number, which is skipped.
                if (at >= pointers + 2 * cells && at < end &&
                    readPayload(at + (interior ? 4 : 0), end, payload) && readRow(payload, row)) {
                    out.push_back(std::move(row));
                }
            }
        }
    }

private:
    // A cell's record, its overflow pages followed.
    bool readPayload(size_t at, size_t end, std::string& out) const {
        uint64_t size = 0;
        if (!varint(bytes_, at, end, size) || size > kLargestPayload) return false;
        // The largest payload an index cell keeps wholly in its page: with 4096 usable bytes, 4084
        // * 64 / 255 - 23 = 1002.
        const uint64_t most = (usable_ - 12) * 64 / 255 - 23;
        uint64_t local = size;
        if (size > most) {
            const uint64_t least = (usable_ - 12) * 32 / 255 - 23;
            // Sized so that the overflow pages come out full where possible. With 4096 usable
            // bytes `least` is 489; a payload of 5000 keeps 489 + 4511 % 4092 = 908 here and the
            // other 4092 fill one page. A payload of 2000 would keep 2000, over the limit, so it
            // keeps 489.
            const uint64_t kept = least + (size - least) % (usable_ - 4);
            local = kept <= most ? kept : least;
        }
        if (at + local > end) return false;
        out.assign(bytes_.substr(at, static_cast<size_t>(local)));
        if (local == size) return true;
        if (at + local + 4 > end) return false;
        uint64_t next = bigEndian(bytes_, static_cast<size_t>(at + local), 4);
        for (uint64_t hops = 0; out.size() < size; ++hops) {
            // Page 0 ends a chain, so meeting it here means the payload is incomplete. The hop
            // limit stops a chain that loops.
            if (next == 0 || next > pageCount_ || hops >= pageCount_) return false;
            const size_t page = static_cast<size_t>((next - 1) * pageSize_);
            next = bigEndian(bytes_, page, 4);
            // The first four bytes of an overflow page name the next one, leaving `usable_ - 4`
            // for content.
            const uint64_t take = std::min<uint64_t>(size - out.size(), usable_ - 4);
            out.append(bytes_.substr(page + 4, static_cast<size_t>(take)));
        }
        return true;
    }

    // A record of our table: key text, kind 1..3, then an integer or (kind 3) a text.
    static bool readRow(std::string_view record, StorePageReader::Row& out) {
        size_t at = 0;
        uint64_t headerSize = 0;
        // The header size counts its own varint, so a value below `at` is impossible.
        if (!varint(record, at, record.size(), headerSize) || headerSize > record.size() || headerSize < at)
            return false;
        uint64_t types[3];
        for (uint64_t& type : types)
            if (!varint(record, at, static_cast<size_t>(headerSize), type)) return false;
        // Header bytes left over after three types mean the record has more columns than ours.
        if (at != headerSize) return false;
        size_t body = static_cast<size_t>(headerSize);
        bool isText[3];
        long long numbers[3];
        std::string texts[3];
        for (int column = 0; column < 3; ++column) {
            if (!readValue(record, body, types[column], isText[column], numbers[column], texts[column]))
                return false;
        }
        // The values must use up the record exactly, which weeds out records of other shapes.
        if (body != record.size() || !isText[0] || isText[1] || numbers[1] < 1 || numbers[1] > 3)
            return false;
        if (isText[2] != (numbers[1] == 3)) return false;
        out.key = std::move(texts[0]);
        out.kind = static_cast<int>(numbers[1]);
        out.number = numbers[2];
        out.text = std::move(texts[2]);
        return true;
    }

    static bool readValue(std::string_view record, size_t& at, uint64_t type, bool& isText, long long& number,
                          std::string& text) {
        // Indexed by the column's type: type 5 takes 6 bytes and type 6 takes 8.
        static constexpr size_t kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        isText = false;
        number = 0;
        // These types are the constants 0 and 1 and take no bytes from the body.
        if (type == 8 || type == 9) {
            number = type == 9;
            return true;
        }
        if (type >= 1 && type <= 6) {
            const size_t size = kIntegerSizes[type];
            // `at` never passes the record's end, so the subtraction cannot wrap, while `at +
            // size` could for a huge size.
            if (record.size() - at < size) return false;
            uint64_t raw = bigEndian(record, at, size);
            // Sign-extend from the stored width.
            if (size < 8 && (raw >> (size * 8 - 1)) & 1) raw |= ~uint64_t{0} << (size * 8);
            number = static_cast<long long>(raw);
            at += size;
            return true;
        }
        // Odd types from 13 up are text with the length built in: type 23 is (23 - 13) / 2 = 5
        // bytes.
        if (type >= 13 && type % 2 == 1) {
            const uint64_t size = (type - 13) / 2;
            if (record.size() - at < size) return false;
            text.assign(record.substr(at, static_cast<size_t>(size)));
            at += static_cast<size_t>(size);
            isText = true;
            return true;
        }
        return false;  // NULL, floating point and blobs are none of ours
    }

    // A view only: the caller's bytes must outlive this object. The rows hold their own copies.
    std::string_view bytes_;
    uint64_t pageSize_ = 0;
    uint64_t usable_ = 0;
    uint64_t pageCount_ = 0;
};

}  // namespace

std::vector<StorePageReader::Row> StorePageReader::read(std::string_view file) {
    std::vector<Row> rows;
    File reader(file);
    if (reader.readHeader()) reader.readRows(rows);
    return rows;
}

}  // namespace engine
