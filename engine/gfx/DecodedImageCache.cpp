/*
 * Keeps decoded RGBA pixels on disk as checksummed LZ4 chunks, so an unchanged image need not be
 * decoded again. find describes the source file by its size and modification time and names its
 * entry; load accepts an entry only if its header matches that description, and store writes one
 * under it. With no folder set, find returns an empty entry name, which makes load fail and store
 * do nothing. The lock covers only the folder's name.
 */
#include "engine/gfx/DecodedImageCache.h"

#include "engine/core/EngineContext.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Log.h"

#include <lz4.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

constexpr char kMagic[8] = {'P', 'G', 'L', 'M', 'P', 'I', 'X', '\n'};
// Must change whenever the layout does: headerFits refuses entries of another version, so they are
// not misread.
constexpr uint32_t kVersion = 1;
// Pixels are compressed a chunk at a time, so neither side holds a second full-size buffer (a
// loading thread holds one chunk's worth more: three atlases at once take under a megabyte).
constexpr uint32_t kChunkBytes = 256 << 10;

// Host byte order: an entry never leaves the machine that wrote it.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t chunkBytes;
    uint32_t width;
    uint32_t height;
    uint64_t sourceSize;
    int64_t sourceModifiedNs;
    uint64_t pixelBytes;
};
// The struct is written and read as raw bytes: 8 for the magic, 4 x 4 and 3 x 8 make 48.
static_assert(sizeof(Header) == 48, "no padding in the entry's header");

// Before each chunk: its compressed size and that data's checksum, so a damaged chunk that LZ4
// would still decode to the right length is caught too.
struct ChunkHeader {
    uint32_t compressedBytes;
    uint32_t checksum;
};

// Set by the first failed store so that later ones stay quiet; setFolder clears it for the new
// folder.
std::atomic<bool> storeFailureLogged{false};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

uint32_t checksum(const char* bytes, uint32_t size) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes), size));
}

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, so bytes above 127 are not sign-extended into the upper bits of the hash.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// "ingame2-3f2a9c1e04d7b5a6.lz4img": the file's stem to be read by people, the hash of its
// absolute path to tell apart files of one name.
std::string entryName(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::string stem = absolute.stem().string();
    const auto unsafe = [](unsigned char c) { return !std::isalnum(c) && c != '_' && c != '@'; };
    // "menu bg" and "menu_bg" both become "menu_bg" here; the hash of the untouched path still
    // keeps them apart.
    std::replace_if(stem.begin(), stem.end(), unsafe, '_');
    // Sixteen hex digits and the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(absolute.string())));
    return stem + "-" + hash + ".lz4img";
}

bool headerFits(const Header& header, const DecodedImageCache::Source& source) {
    // The side limits and the exact pixel count are checked before load sizes its buffer from the
    // header, so a damaged header cannot ask for an arbitrary amount. The product is taken in 64
    // bits so that it cannot wrap.
    const uint32_t side = static_cast<uint32_t>(Texture2D::kMaxSide);
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.version == kVersion &&
           header.chunkBytes == kChunkBytes && header.sourceSize == source.size &&
           header.sourceModifiedNs == source.modifiedNs && header.width > 0 && header.height > 0 &&
           header.width <= side && header.height <= side &&
           header.pixelBytes == static_cast<uint64_t>(header.width) * header.height * 4;
}

// Writes the header and the compressed chunks of `rgba` to `file`.
bool writeEntry(std::FILE* file, const Header& header, const std::vector<uint8_t>& rgba) {
    if (std::fwrite(&header, sizeof header, 1, file) != 1) return false;
    // Sized for the worst case, since data that does not compress comes out slightly larger than
    // it went in.
    std::vector<char> compressed(LZ4_compressBound(kChunkBytes));
    for (size_t at = 0; at < rgba.size(); at += kChunkBytes) {
        // The last chunk is usually shorter: 300 x 300 pixels are 360000 bytes, a chunk of 262144
        // and one of 97856.
        const int size = static_cast<int>(std::min<size_t>(kChunkBytes, rgba.size() - at));
        const int packed = LZ4_compress_default(reinterpret_cast<const char*>(rgba.data() + at),
                                                compressed.data(), size, static_cast<int>(compressed.size()));
        if (packed <= 0) return false;
        const ChunkHeader chunk{static_cast<uint32_t>(packed), checksum(compressed.data(), packed)};
        if (std::fwrite(&chunk, sizeof chunk, 1, file) != 1 ||
            std::fwrite(compressed.data(), 1, packed, file) != static_cast<size_t>(packed))
            return false;
    }
    return true;
}

}  // namespace

DecodedImageCache& DecodedImageCache::shared() {
    return EngineContext::current().get<DecodedImageCache>();
}

// ---- folder ----------------------------------------------------------------------------------

void DecodedImageCache::setFolder(const std::string& folder) {
    // A folder that cannot be made shows as the failure of the first store.
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    std::lock_guard<std::mutex> guard(lock_);
    folder_ = folder;
    storeFailureLogged = false;
}

std::string DecodedImageCache::folder() const {
    std::lock_guard<std::mutex> guard(lock_);
    return folder_;
}

// ---- entries ---------------------------------------------------------------------------------

DecodedImageCache::Source DecodedImageCache::find(const std::string& path) const {
    Source source;
    const std::string root = folder();
    struct stat status;
    // A missing file, a directory or an unset folder gives the empty entry that load and store
    // take as "not cached".
    if (root.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return source;
    source.entry = (std::filesystem::path(root) / entryName(path)).string();
    source.size = static_cast<uint64_t>(status.st_size);
    // Nanoseconds let two saves within one second differ, where the file system records them.
    source.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return source;
}

bool DecodedImageCache::load(const Source& source, int& width, int& height,
                             std::vector<uint8_t>& rgba) const {
    if (source.entry.empty()) return false;
    File file(std::fopen(source.entry.c_str(), "rb"), std::fclose);
    Header header;
    if (!file || std::fread(&header, sizeof header, 1, file.get()) != 1 || !headerFits(header, source))
        return false;
    rgba.resize(header.pixelBytes);
    std::vector<char> compressed(LZ4_compressBound(kChunkBytes));
    for (size_t at = 0; at < rgba.size(); at += kChunkBytes) {
        const int size = static_cast<int>(std::min<size_t>(kChunkBytes, rgba.size() - at));
        ChunkHeader chunk;
        // The stored size is checked against the buffer before anything is read into it, and the
        // checksum before the data is unpacked.
        if (std::fread(&chunk, sizeof chunk, 1, file.get()) != 1 ||
            chunk.compressedBytes > compressed.size() ||
            std::fread(compressed.data(), 1, chunk.compressedBytes, file.get()) != chunk.compressedBytes ||
            checksum(compressed.data(), chunk.compressedBytes) != chunk.checksum)
            return false;
        const int unpacked = LZ4_decompress_safe(compressed.data(), reinterpret_cast<char*>(rgba.data() + at),
                                                 static_cast<int>(chunk.compressedBytes), size);
        if (unpacked != size) return false;
    }
    if (std::fgetc(file.get()) != EOF) return false;  // more than the header said: not ours
    // Set only once the whole entry has proved good; after a failure rgba may already be resized
    // and partly filled.
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);
    return true;
}

void DecodedImageCache::store(const Source& source, int width, int height,
                              const std::vector<uint8_t>& rgba) const {
    if (source.entry.empty()) return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.chunkBytes = kChunkBytes;
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.sourceSize = source.size;
    header.sourceModifiedNs = source.modifiedNs;
    // Must equal width x height x 4, or headerFits will refuse the entry when it is loaded.
    header.pixelBytes = rgba.size();

    // The data goes to a uniquely named file in the same folder and is renamed into place when
    // complete, so a reader never meets a half-written entry and two threads storing the same
    // image do not mix their output.
    std::string temporary = source.entry + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    File file(descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb"), std::fclose);
    // When fdopen fails no FILE owns the descriptor, so it is closed by hand.
    if (descriptor >= 0 && !file) ::close(descriptor);
    bool written = file && writeEntry(file.get(), header, rgba);
    // fclose flushes what is still buffered, so its failure counts as a failed write. It comes
    // before `written` in the condition so that the file is closed even after writeEntry has
    // failed.
    written = file && std::fclose(file.release()) == 0 && written;
    written = written && std::rename(temporary.c_str(), source.entry.c_str()) == 0;
    if (written) return;
    // Taken before the removal below can overwrite it.
    const int why = errno;
    if (descriptor >= 0) std::remove(temporary.c_str());
    // The exchange lets just one of several failing threads write the message.
    if (!storeFailureLogged.exchange(true))
        log("decoded images are not kept: cannot write %s: %s", source.entry.c_str(), std::strerror(why));
}

}  // namespace engine
