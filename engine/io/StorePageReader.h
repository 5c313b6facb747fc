// StorePageReader: the entries a damaged key-value store file still holds, read page by page from
// its raw bytes. It needs none of the pages that lead to an entry, so a damaged root or inner page
// loses only the entries on that page. Every length and offset in the bytes is checked: the input
// is untrusted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StorePageReader {
public:
    // One row of the store's table: key, kind (1 integer, 2 boolean, 3 text) and value.
    struct Row {
        std::string key;
        int kind = 0;
        long long number = 0;
        std::string text;
    };

    // Every well-formed row of the file's index pages, in file order. Nothing for bytes that are
    // not an SQLite file.
    static std::vector<Row> read(std::string_view file);
};

}  // namespace engine
