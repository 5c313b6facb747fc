package com.corvane.facebook;

import pegloom.jnitest.Recorder;

/** Test stand-in for the social-network session helper. */
public final class FacebookHelper {
    private FacebookHelper() {}

    public static void openFBSession(boolean flag) { Recorder.record("openFBSession", flag); }

    public static native void sendAccessToken(String token);
}
