package com.quillfen;

import pegloom.jnitest.Recorder;

/**
 * Test stand-in for the ad helper. The instance that calls initJNI is a Banner, so the bridge
 * must call Banner's methods from then on (the registered class, not this one by name).
 * nativeUseLocation is left out on purpose.
 */
public class AdMobHelper {
    public native void initJNI(Object helper);

    /** Registers a Banner as the ad helper, as the host does when it starts. */
    public static void register() {
        Banner banner = new Banner();
        banner.initJNI(banner);
    }

    public static void nativeLoadAd() { Recorder.record("AdMobHelper.nativeLoadAd"); }

    public static final class Banner extends AdMobHelper {
        public static void nativeInit(int size, String adUnitId) {
            Recorder.record("Banner.nativeInit", size, adUnitId);
        }

        public static void nativeDelete() { Recorder.record("Banner.nativeDelete"); }

        public static void nativeSetParent(int parent) { Recorder.record("Banner.nativeSetParent", parent != 0); }

        public static void nativeSetVisible(boolean visible) { Recorder.record("Banner.nativeSetVisible", visible); }

        public static void nativeSetAlignment(int horizontal, int vertical) {
            Recorder.record("Banner.nativeSetAlignment", horizontal, vertical);
        }

        public static void nativeLoadAd() { Recorder.record("Banner.nativeLoadAd"); }
    }
}
