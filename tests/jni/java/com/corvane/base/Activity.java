package com.corvane.base;

import pegloom.jnitest.Recorder;

/**
 * Test stand-in for the host activity: records every call and answers set values. Left out on
 * purpose: showAchievement()V (only a form with another signature exists), getAppID and getPoll.
 * poll throws.
 */
public final class Activity {
    /** What getFacebookToken answers; the test changes it. */
    public static String facebookToken = "EAAB-token";

    private Activity() {}

    public static void openURL(String url) { Recorder.record("openURL", url); }

    public static String getFacebookToken() {
        Recorder.record("getFacebookToken");
        return facebookToken;
    }

    public static void loginFacebook() { Recorder.record("loginFacebook"); }

    public static void share_facebook(String text, String url) { Recorder.record("share_facebook", text, url); }

    public static void share(String text, String url) { Recorder.record("share", text, url); }

    public static void share() { Recorder.record("share"); }

    public static void connectGoogle() { Recorder.record("connectGoogle"); }

    public static void showAchievement(String id) { Recorder.record("showAchievement", id); }

    public static void unlockAchievement(String id) { Recorder.record("unlockAchievement", id); }

    public static void showFullScreenAds() { Recorder.record("showFullScreenAds"); }

    public static void initFullScreenAds(String unitId) { Recorder.record("initFullScreenAds", unitId); }

    public static void showAdmobBannerAds() { Recorder.record("showAdmobBannerAds"); }

    public static void initAdmobBannerAds(String unitId) { Recorder.record("initAdmobBannerAds", unitId); }

    public static void showCBAds() { Recorder.record("showCBAds"); }

    public static void logEvent(String name, String value) { Recorder.record("logEvent", name, value); }

    public static void logEvent(String name) { Recorder.record("logEvent", name); }

    public static String getBundleString(String key) {
        Recorder.record("getBundleString", key);
        switch (key) {
            case "AdMobId": return "ca-app-pub-banner/1";
            case "AdMobFsId": return "ca-app-pub-full/2";
            case "EventVersion": return "7";
            case "Thai": return "\u0e20\u0e32\u0e1e \ud83e\udde9";
            case "Long": return "x".repeat(150);
            case "Empty": return "";
            default: return null;
        }
    }

    public static boolean getBundleBoolean(String key) {
        Recorder.record("getBundleBoolean", key);
        return key.equals("Enabled");
    }

    public static String getBundleId() {
        Recorder.record("getBundleId");
        return "com.corvane.pegloom";
    }

    public static void showLocalNotification(String text, int a, int b) {
        Recorder.record("showLocalNotification", text, a, b);
    }

    public static void cancelLocalNotification(int id) { Recorder.record("cancelLocalNotification", id); }

    public static void cancelAllLocalNotification() { Recorder.record("cancelAllLocalNotification"); }

    public static void setPushLanguage(String lang) { Recorder.record("setPushLanguage", lang); }

    public static void poll() {
        Recorder.record("poll");
        throw new IllegalStateException("no poll today");
    }

    public static void getMultiplayerMatch(int first, int second, boolean flag) {
        Recorder.record("getMultiplayerMatch", first, second, flag);
    }

    public static void getMultiplayerWaitingRoom() { Recorder.record("getMultiplayerWaitingRoom"); }

    public static void leaveMultiplayerRoom() { Recorder.record("leaveMultiplayerRoom"); }

    public static void sendMultiplayerMessage(String text) { Recorder.record("sendMultiplayerMessage", text); }

    public static native void notifyLoginFacebook();

    public static native void MultiplayerCallback();

    public static native void MultiplayerConnectFailCallback();

    public static native void MultiplayerGameStart();

    public static native void MultiplayerGameDisconnect();

    public static native void MultiplayerGameEnd();

    public static native void MultiplayerReceiveMessage(String message);
}
