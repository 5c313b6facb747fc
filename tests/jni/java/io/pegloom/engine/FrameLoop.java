package io.pegloom.engine;

/**
 * Test stand-in for the host's GL view and its render thread: the engine's frame-loop natives,
 * called the way the host calls them, with the host's one duty of its own: swapping buffers only
 * after a refresh that drew a frame (here: counting the frames it would present).
 */
public final class FrameLoop {
    public static final int FRAME_KEPT = 0;
    public static final int FRAME_DRAWN = 1;
    public static final int GAME_ENDED = 2;

    /** Frames presented so far, and what the last refresh answered. */
    public static int presented;
    public static int lastFrame = -1;

    private FrameLoop() {}

    /** The GL context is current (SurfaceHolder.Callback.surfaceCreated on the render thread). */
    public static void surfaceCreated(String assetDir, String dataDir) { nativeStart(assetDir, dataDir); }

    public static void surfaceChanged(int width, int height) { nativeSurfaceChanged(width, height); }

    /** One display refresh (Choreographer.FrameCallback.doFrame, handed to the render thread). */
    public static void refresh(long frameTimeNanos) {
        lastFrame = nativeDrawFrame(frameTimeNanos);
        if (lastFrame == FRAME_DRAWN) presented++;  // eglSwapBuffers
    }

    /** View.onTouchEvent's actions, one pointer or all of them. */
    public static void pointerDown(int id, float x, float y) { nativeTouchesBegin(id, x, y); }

    public static void pointersMoved(int[] ids, float[] xs, float[] ys) { nativeTouchesMove(ids, xs, ys); }

    public static void pointerUp(int id, float x, float y) { nativeTouchesEnd(id, x, y); }

    public static void cancelled(int[] ids, float[] xs, float[] ys) { nativeTouchesCancel(ids, xs, ys); }

    /** Activity.onBackPressed, swallowed and handed to the game. */
    public static void backPressed() { nativeBackKey(); }

    public static void onPause() { nativePause(); }

    public static void onResume() { nativeResume(); }

    private static native void nativeStart(String assetDir, String dataDir);

    private static native void nativeSurfaceChanged(int width, int height);

    private static native int nativeDrawFrame(long frameTimeNanos);

    private static native void nativeTouchesBegin(int id, float x, float y);

    private static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    private static native void nativeTouchesEnd(int id, float x, float y);

    private static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    private static native void nativeBackKey();

    private static native void nativePause();

    private static native void nativeResume();
}
