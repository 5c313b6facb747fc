// TextureCache: textures by resolved asset path, loaded on the spot or on a worker thread with the
// completion delivered on the main thread. An image is loaded from the density variant the window
// needs ("NAME@2x.png", see ImageDensity.h) and cached under that file's path. Loads decode the
// pixels at once, on the loading thread, unless told not to: then a texture knows only its size
// until something asks for its pixels (see Texture2D.h).
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture, loading and caching it first when needed. nullptr and one log line when
    // the file is missing, unreadable or not a decodable image (as far as a load without decoding
    // can tell, see setDecodeOnLoad). `drawScale`: how many design units one content unit will
    // cover on the screen (a sprite's scale), for the variant to be chosen; 0 loads the file
    // exactly as named.
    Texture2D* addImage(const std::string& path, float drawScale = 1);
    // Loads on the worker thread. `done` runs on the main thread (during
    // MainThreadQueue::runPending) with the texture, now cached, or with nullptr after one log
    // line; it also runs there, never at once, when the texture is already cached. Completions of
    // several loads arrive in any order.
    void addImageAsync(const std::string& path, const Callback<void(Texture2D*)>& done);
    // Starts reading and decoding `path` at once on a thread of its own, for a texture that is
    // needed soon (the first screen's atlases while the window and the GL driver start). A later
    // addImage or addImageAsync of it takes that texture, waiting for the rest of the decoding.
    // `drawScale` picks the variant as for addImage.
    void prefetch(const std::string& path, float drawScale = 1);
    // Lets go of prefetched textures nobody took (the window wanted another density than the one
    // guessed before it opened), waiting for decodings still running.
    void dropPrefetched();
    // Drops the pending completions whose call-back targets `target` (a node going away); their
    // decoding still finishes and fills the cache.
    void cancelAsync(const void* target);

    // nullptr when `path` is not cached.
    Texture2D* textureForKey(const std::string& path) const;
    // Caches a texture made elsewhere under `key`.
    void addTexture(Texture2D* texture, const std::string& key);
    void removeTextureForKey(const std::string& path);
    // Lets go of the other density variants of the image cached under `key` (a resolved path),
    // so a sheet taken at another density does not stay twice; sprites keep theirs.
    void removeOtherDensities(const std::string& key);
    // The cache lets go of every texture; sprites that hold one keep it alive.
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    // ---- decoding ----
    // On (at start), every load decodes its pixels right away on the thread that loads, so a
    // window's first frames find them made, by the worker or a prefetch off the main thread. Off,
    // for a run that draws nothing: loads read the header only and prefetch does nothing; pixels
    // are decoded when first asked for. Applies to loads asked for from then on.
    void setDecodeOnLoad(bool on) { decodeOnLoad_ = on; }
    // Where decoded pixels are kept between runs (DecodedImageCache), made when missing; "" (the
    // default) keeps none. Every load that decodes, here or in a texture, looks there first.
    void setPixelCacheFolder(const std::string& folder);

    // Blocks until the worker has loaded everything asked of it so far (completions still wait
    // for the main thread).
    void waitForWorker();

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    friend class EngineContext;
    TextureCache();
    struct Job {
        std::string key;        // resolved path, "" when the file was not found
        std::string requested;  // the path as asked for, for the log line
        unsigned long ticket = 0;
        bool decode = true;  // the pixels too, or only the header
    };
    void workerLoop();
    void finish(const std::string& key, const std::string& requested, Texture2D* decoded,
                const std::string& error, unsigned long ticket);
    std::string keyFor(const std::string& path, float drawScale = 1) const;
    struct Decoded {
        RefPtr<Texture2D> texture;  // nullptr when the load failed, with `error` saying why
        std::string error;
    };
    // False when `key` was not prefetched; else waits for its decoding, gives it in `out` and
    // caches the texture.
    bool takePrefetched(const std::string& key, Decoded& out);
    // Decodings started by prefetch, by key; each thread has handed its texture over by the time
    // its future is ready, so only the main thread touches the texture afterwards.
    std::map<std::string, std::future<Decoded>> prefetched_;

    std::map<std::string, RefPtr<Texture2D>> textures_;
    bool decodeOnLoad_ = true;

    // Call-backs waiting for their load, by ticket; cancelAsync erases them here.
    std::map<unsigned long, Callback<void(Texture2D*)>> waiting_;
    unsigned long nextTicket_ = 0;

    // Worker side.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
