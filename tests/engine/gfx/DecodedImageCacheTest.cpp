/*
 * Loads one PNG through the shared TextureCache with a folder of decoded images switched on, and
 * checks that a hit, a miss or a bad entry all give the same pixels. SetUp decodes the file's
 * bytes directly to get `reference`, so the expected result does not depend on the cache. To prove
 * that a load was a hit, the tests spoil the PNG's image data while keeping its size and time:
 * correct pixels can then come only from the entry. Textures are dropped between loads, since one
 * still held in memory would answer without touching the disk.
 */
#include "engine/gfx/DecodedImageCache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/TextureCache.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

timespec modified(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

// UTIME_OMIT leaves the access time alone and changes the modification time only. A failed ASSERT
// returns from this helper, not from the calling test.
void setModified(const std::string& path, timespec when) {
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The PNG keeps its size, modification time, header and sound chunks, but its image data no
// longer inflates: only the cache can still give its pixels.
void spoilImageDataKeepingStamp(const std::string& path) {
    const timespec stamp = modified(path);
    std::vector<char> png = readBytes(path);
    // Chunks start after the 8-byte PNG signature. Each has a 4-byte length, a 4-byte type, its
    // data and a 4-byte CRC, so the smallest takes 12 bytes and the next one starts 12 + size
    // further on.
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(&png[at]);
        // The length is stored with its highest byte first and counts the data alone.
        const size_t size = static_cast<size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
            std::fill_n(&png[at + 8], size, 0);
            // A PNG chunk's CRC covers the type and the data but not the length, hence the start
            // at +4 and size + 4 bytes. Without a new CRC the chunk itself would be unsound.
            const uLong crc =
                crc32(0, reinterpret_cast<const Bytef*>(&png[at + 4]), static_cast<uInt>(size + 4));
            // The CRC goes right after the data, highest byte first: the shifts are 24, 16, 8 and
            // 0.
            for (int i = 0; i < 4; ++i) png[at + 8 + size + i] = static_cast<char>(crc >> (24 - 8 * i));
        }
        at += 12 + size;
    }
    writeBytes(path, png);
    // Writing the file gave it a new time, so the old one has to be put back last, or the cache
    // entry would no longer match.
    setModified(path, stamp);
}

// One image file through the texture cache with the decoded image cache on, every load path.
class DecodedImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path + "img");
        // Several LZ4 chunks, the last one partial; every alpha value appears.
        gfxtest::writePng(image, 700, 400, [](int x, int y) {
            // The casts wrap at 256, so x = 10 gives red 370 - 256 = 114.
            return Color4B{static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 11),
                           static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x + 3 * y)};
        });
        pristine = readBytes(image);
        RefPtr<Texture2D> decoded(new Texture2D());
        // Drops the reference that came with `new`, leaving the RefPtr as the owner.
        decoded->release();
        ASSERT_TRUE(decoded->initWithImageData(reinterpret_cast<const unsigned char*>(pristine.data()),
                                               pristine.size(), nullptr));
        reference = decoded->getPixels();
        // The texture cache is shared by the whole process, so textures left from earlier loads go
        // before the folder is set.
        textures.removeAllTextures();
        textures.setPixelCacheFolder(folder);
    }
    // Puts the shared cache's settings back for later tests, then runs what is still queued for
    // the main thread so that nothing is left over.
    void TearDown() override {
        textures.setPixelCacheFolder("");
        textures.setDecodeOnLoad(true);
        textures.removeAllTextures();
        MainThreadQueue::shared().runPending();
    }

    // Every file in the cache folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        // With an error code the iterator does not throw on a folder that cannot be opened; the
        // list is simply empty.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.push_back(entry.path().string());
        return names;
    }
    std::string onlyEntry() const {
        // A wrong count is reported but does not stop the test; an empty folder then gives an
        // empty path.
        const std::vector<std::string> all = entries();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? "" : all[0];
    }

    TemporaryDirectory dir;
    const std::string image = dir.path + "img/atlas.png";
    const std::string folder = dir.path + "cache";
    std::vector<char> pristine;
    std::vector<uint8_t> reference;
    TextureCache& textures = TextureCache::shared();
};

// The pixels a load path gives for `path`; empty when it gave none.
struct LoadPath {
    const char* name;
    std::function<std::vector<uint8_t>(TextureCache&, const std::string&)> load;
};

// A null texture becomes an empty vector, which differs from `reference`, so a failed load shows
// up as a plain mismatch.
std::vector<uint8_t> pixelsOf(Texture2D* texture) {
    return texture ? texture->getPixels() : std::vector<uint8_t>();
}

// Each way to get pixels out of the texture cache, in one common form, so that a single test can
// run the same miss and hit through all of them.
const LoadPath kLoadPaths[] = {
    {"addImage", [](TextureCache& cache, const std::string& path) { return pixelsOf(cache.addImage(path)); }},
    {"addImageAsync",
     [](TextureCache& cache, const std::string& path) {
         Texture2D* delivered = nullptr;
         cache.addImageAsync(path, [&delivered](Texture2D* texture) { delivered = texture; });
         // The worker has to finish first and the main-thread queue run second, since the callback
         // is delivered there. It writes to a local by reference, so it must have run before this
         // function returns.
         cache.waitForWorker();
         MainThreadQueue::shared().runPending();
         return pixelsOf(delivered);
     }},
    {"prefetch",
     [](TextureCache& cache, const std::string& path) {
         // The result is read through addImage, so the path covers a prefetch followed by an
         // ordinary request for the same file.
         cache.prefetch(path);
         return pixelsOf(cache.addImage(path));
     }},
    {"decoded on first use",
     [](TextureCache& cache, const std::string& path) {
         // Decoding is off only while the texture is added. If its pixels are not pending
         // afterwards the result is empty, so an early decode fails the test instead of passing
         // unnoticed.
         cache.setDecodeOnLoad(false);
         Texture2D* texture = cache.addImage(path);
         cache.setDecodeOnLoad(true);
         return texture && texture->pixelsPending() ? pixelsOf(texture) : std::vector<uint8_t>();
     }},
    {"reloadPixels",
     [](TextureCache& cache, const std::string& path) {
         Texture2D* texture = cache.addImage(path);
         if (!texture) return std::vector<uint8_t>();
         // The pixels are taken out first, so what is returned has to come from reloadPixels.
         texture->takePixels();
         return texture->reloadPixels() ? texture->getPixels() : std::vector<uint8_t>();
     }},
};

TEST_F(DecodedImageCacheTest, EveryDecodingLoadWritesAnEntryOnAMissAndReadsItOnAHit) {
    for (const LoadPath& path : kLoadPaths) {
        SCOPED_TRACE(path.name);
        // Every load path starts without an entry and with the intact PNG, because the round
        // before left an entry behind and spoiled the image.
        fs::remove_all(folder);
        textures.setPixelCacheFolder(folder);
        writeBytes(image, pristine);
        EXPECT_EQ(path.load(textures, image), reference);
        const std::string entry = onlyEntry();
        EXPECT_TRUE(
            std::regex_match(fs::path(entry).filename().string(), std::regex("atlas-[0-9a-f]{16}\\.lz4img")))
            << entry;

        textures.removeAllTextures();
        spoilImageDataKeepingStamp(image);
        EXPECT_EQ(path.load(textures, image), reference) << "not read from the entry";
        // The hit neither added a second file nor renamed the first.
        EXPECT_EQ(entries(), std::vector<std::string>{entry});
        textures.removeAllTextures();
    }
}

TEST_F(DecodedImageCacheTest, AFileOfAnotherSizeOrTimeIsAMissAndItsEntryIsRewritten) {
    const struct {
        const char* change;
        std::function<void(const std::string&)> apply;
    } changes[] = {
        {"a nanosecond later",
         [](const std::string& path) {
             timespec when = modified(path);
             // The remainder keeps the field in its valid range: 999999999 becomes 0, which still
             // differs from the old time.
             when.tv_nsec = (when.tv_nsec + 1) % 1000000000;
             setModified(path, when);
         }},
        {"a byte longer, same time",
         [](const std::string& path) {
             // Appending changes the time as well, so it is put back to make the size the only
             // difference.
             const timespec stamp = modified(path);
             std::ofstream(path, std::ios::binary | std::ios::app).put('\0');  // after IEND: still decodes
             setModified(path, stamp);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        writeBytes(image, pristine);
        ASSERT_EQ(pixelsOf(textures.addImage(image)), reference);
        // One entry is expected in the second round too, so the file name must not depend on the
        // image's size or time.
        const std::string entry = onlyEntry();
        const std::vector<char> before = readBytes(entry);
        textures.removeAllTextures();

        change.apply(image);
        EXPECT_EQ(pixelsOf(textures.addImage(image)), reference);
        // The pixels are unchanged, so the entry can differ only in what it records about its
        // source file.
        EXPECT_NE(readBytes(entry), before) << "the entry of the old file was taken";
        textures.removeAllTextures();

        // The rewritten entry holds for the file as it is now.
        spoilImageDataKeepingStamp(image);
        EXPECT_EQ(pixelsOf(textures.addImage(image)), reference);
        textures.removeAllTextures();
    }
}

TEST_F(DecodedImageCacheTest, ADamagedEntryIsAMissAndIsReplaced) {
    ASSERT_EQ(pixelsOf(textures.addImage(image)), reference);
    const std::string entry = onlyEntry();
    // A replacement must equal this copy byte for byte, which also requires that writing the same
    // image twice gives the same entry.
    const std::vector<char> good = readBytes(entry);
    textures.removeAllTextures();
    // Copies the value in the machine's own byte order. The offsets used below are 8 for the
    // version, 16 for the width, 40 for the decompressed size and 48 for the first chunk's length.
    const auto patch32 = [](std::vector<char>& bytes, size_t at, uint32_t value) {
        std::memcpy(&bytes[at], &value, 4);
    };
    const struct {
        const char* damage;
        std::function<void(std::vector<char>&)> apply;
    } damages[] = {
        {"empty", [](std::vector<char>& bytes) { bytes.clear(); }},
        {"cut in the header", [](std::vector<char>& bytes) { bytes.resize(20); }},
        {"cut in the last chunk", [](std::vector<char>& bytes) { bytes.resize(bytes.size() - 5); }},
        {"another magic", [](std::vector<char>& bytes) { bytes[0] ^= 1; }},
        {"another format version", [&](std::vector<char>& bytes) { patch32(bytes, 8, 2); }},
        // Width and decompressed size agree, but the width is over the largest side.
        {"oversized",
         [&](std::vector<char>& bytes) {
             // The multiplication is done in 64 bits, with the image's real height of 400, so that
             // the size check passes and only the limit on the side can refuse the entry.
             const uint64_t pixelBytes = uint64_t(Texture2D::kMaxSide + 1) * 400 * 4;
             patch32(bytes, 16, Texture2D::kMaxSide + 1);
             std::memcpy(&bytes[40], &pixelBytes, 8);
         }},
        {"a decompressed size not width x height x 4", [&](std::vector<char>& bytes) { bytes[40] ^= 4; }},
        {"a chunk longer than it may be", [&](std::vector<char>& bytes) { patch32(bytes, 48, 0x7fffffff); }},
        {"a flipped byte of compressed data", [](std::vector<char>& bytes) { bytes[48 + 8 + 100] ^= 0x10; }},
        {"bytes after the last chunk", [](std::vector<char>& bytes) { bytes.push_back(0); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.damage);
        // Each damage is applied to a fresh copy, so the cases do not add up.
        std::vector<char> bytes = good;
        damage.apply(bytes);
        writeBytes(entry, bytes);
        EXPECT_EQ(pixelsOf(textures.addImage(image)), reference);
        EXPECT_EQ(readBytes(entry), good) << "not replaced";
        textures.removeAllTextures();
    }
}

TEST_F(DecodedImageCacheTest, AFolderThatCannotBeWrittenLeavesLoadingAsItWasWithOneLogLine) {
    gfxtest::writeSolidPng(dir.path + "img/other.png", 3, 3, {0, 0, 255, 128});
    // A plain file where a parent folder is needed makes creating the cache folder fail, even for
    // root.
    gfxtest::writeText(dir.path + "a-file", "");
    const struct {
        const char* folder;
        std::string path;
        size_t logLines;
    } folders[] = {
        {"under a file", dir.path + "a-file/cache", 1},
        // Root writes there anyway.
        {"read-only", folder, ::geteuid() == 0 ? 0u : 1u},
    };
    fs::create_directories(folder);
    // Without write permission the folder can be listed and entered, but no file can be created in
    // it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& unwritable : folders) {
        SCOPED_TRACE(unwritable.folder);
        textures.setPixelCacheFolder(unwritable.path);
        LogCapture log;
        EXPECT_EQ(pixelsOf(textures.addImage(image)), reference);
        // A second image needs an entry as well, so the expected single log line shows that the
        // failure is reported once and not per file.
        ASSERT_NE(textures.addImage(dir.path + "img/other.png"), nullptr);
        EXPECT_EQ(textures.addImage(dir.path + "img/other.png")->pixelAt(2, 2), (Color4B{0, 0, 255, 128}));
        EXPECT_EQ(log.lines.size(), unwritable.logLines);
        textures.removeAllTextures();
    }
    // Gives the owner full access again before the folder is listed, so that its files can also be
    // deleted afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    for (const std::string& left : entries())
        EXPECT_EQ(fs::path(left).extension(), ".lz4img") << "a temporary file left behind";
}

// The folder must be this user's own: a link planted in its place, or a folder of someone else,
// would receive every entry.
TEST_F(DecodedImageCacheTest, AFolderThatIsALinkOrAnotherUsersIsNotUsedWithOneLogLine) {
    const std::string elsewhere = dir.path + "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere, dir.path + "link");
    const std::string foreign = dir.path + "foreign";
    fs::create_directories(foreign);
    // Only root can give a folder away, so for other users this case is left out instead of
    // failing.
    const bool canGiveAway = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;
    struct Case {
        const char* label;
        std::string folder;
        std::string watched;
    };
    // `watched` is where entries would really land. The trailing slash is a case of its own
    // because it makes path lookup follow the link, so a check of the path as given would see an
    // ordinary folder.
    std::vector<Case> cases = {{"a link", dir.path + "link", elsewhere},
                               {"a link, with a slash", dir.path + "link/", elsewhere}};
    if (canGiveAway) cases.push_back({"another user's", foreign, foreign});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        textures.setPixelCacheFolder(c.folder);
        EXPECT_EQ(pixelsOf(textures.addImage(image)), reference);
        // Loading still worked, by decoding the PNG, and nothing was written through to the
        // watched folder.
        EXPECT_TRUE(fs::is_empty(c.watched));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("decoded images are not kept"), std::string::npos) << log.lines[0];
        textures.removeAllTextures();
    }
}

// An entry replaced by a link to a FIFO must not stall the loading thread: it is a miss.
TEST_F(DecodedImageCacheTest, AnEntryThatIsNotARegularFileIsAMissWithoutWaiting) {
    ASSERT_EQ(pixelsOf(textures.addImage(image)), reference);
    const std::string entry = onlyEntry();
    textures.removeAllTextures();
    const std::string fifo = dir.path + "fifo";
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::remove(entry);
    fs::create_symlink(fifo, entry);

    std::atomic<bool> loaded{false};
    std::vector<uint8_t> pixels;
    // The load runs on its own thread so that a stall can be noticed and ended rather than hanging
    // the whole test run.
    std::thread loader([&] {
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();
        if (texture->initWithDecodedImageFile(image, nullptr)) pixels = texture->getPixels();
        loaded = true;
    });
    // Waits at most 500 x 10 ms, about 5 seconds, and stops as soon as the load is done.
    for (int i = 0; i < 500 && !loaded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool inTime = loaded;
    if (!inTime) ::close(::open(fifo.c_str(), O_WRONLY));  // lets a blocked open go
    // After the join `pixels` can be read without a lock, as its only writer has ended.
    loader.join();
    EXPECT_TRUE(inTime) << "the load waited on the FIFO";
    EXPECT_EQ(pixels, reference);
}

// A header may claim the largest image there is; a file too short to hold it must be refused
// before the pixels' memory is taken.
TEST_F(DecodedImageCacheTest, AnEntryTooShortForItsClaimedSizeTakesNoMemoryForIt) {
    ASSERT_EQ(pixelsOf(textures.addImage(image)), reference);
    const std::string entry = onlyEntry();
    std::vector<char> bytes = readBytes(entry);
    const uint32_t side = Texture2D::kMaxSide;
    // Width, height and decompressed size are made to agree, so the entry's short length is what
    // has to give it away. The product is taken in 64 bits to avoid overflow.
    const uint64_t pixelBytes = uint64_t(side) * side * 4;
    std::memcpy(&bytes[16], &side, 4);
    std::memcpy(&bytes[20], &side, 4);
    std::memcpy(&bytes[40], &pixelBytes, 8);
    writeBytes(entry, bytes);
    const DecodedImageCache::Source source = DecodedImageCache::shared().find(image);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The peak memory figure never goes down, so it is measured in a child process, where earlier
    // tests cannot have raised it already. Linux reports it in KiB, hence the division by 1024.
    // The child exits with 0 only if the load was a miss and the peak grew by less than 64 MiB.
    EXPECT_EXIT(
        {
            struct rusage before {};
            ::getrusage(RUSAGE_SELF, &before);
            int width = 0;
            int height = 0;
            std::vector<uint8_t> rgba;
            const bool hit = DecodedImageCache::shared().load(source, width, height, rgba);
            struct rusage after {};
            ::getrusage(RUSAGE_SELF, &after);
            const long grownMiB = (after.ru_maxrss - before.ru_maxrss) / 1024;
            std::fprintf(stderr, "grew %ld MiB\n", grownMiB);
            std::exit(!hit && grownMiB < 64 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DecodedImageCacheTest, ThreadsLoadingOneFileAtOnceEachGetItsPixelsAndLeaveOneEntry) {
    std::vector<std::vector<uint8_t>> loaded(4);
    std::vector<std::thread> threads;
    // Each thread writes to its own element, and the vector is not resized while they run, so the
    // references stay valid.
    for (auto& pixels : loaded) {
        threads.emplace_back([this, &pixels] {
            // The first rounds can race to create the entry, while later ones can read it as
            // another thread replaces it.
            for (int round = 0; round < 10; ++round) {
                RefPtr<Texture2D> texture(new Texture2D());
                texture->release();
                pixels = texture->initWithDecodedImageFile(image, nullptr) ? texture->getPixels()
                                                                           : std::vector<uint8_t>();
                // Stops at the first wrong result so that a later good round cannot overwrite it;
                // the comparison is repeated after the join.
                if (pixels != reference) return;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& pixels : loaded) EXPECT_EQ(pixels, reference);
    // Called for its check alone. It counts every file in the folder, so a leftover temporary file
    // would fail it too.
    onlyEntry();
}

}  // namespace
}  // namespace engine
